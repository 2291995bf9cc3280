# Renders the manual page as plain text with Windows line ends, for the
# Windows ZIP: cmake -DMANUAL=accounts.1 -DTEXT=accounts.txt -P render_manual.cmake
find_program(GROFF groff REQUIRED)
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=78n ${MANUAL}
  OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
