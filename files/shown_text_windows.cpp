/*
 * Makes shown_text.cpp copy bytes from 0x80 up undecoded on Windows.
 */
#include "files/shown_text_platform.h"

bool terminalReadsUtf8() { return false; }
