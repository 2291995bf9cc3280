/*
 * Builds a Console on std::cin and std::cout, with a sleeper only when standard output is a
 * terminal.
 */
#include "terminal/console.h"

#include <iostream>
#include <thread>

#include "terminal/output_kind.h"

Console standardConsole(Charset charset) {
  std::cin.tie(&std::cout);
  const bool isTerminal = standardOutputIsTerminal();
  Sleeper sleep = nullptr;
  if (isTerminal) sleep = [](std::chrono::nanoseconds length) { std::this_thread::sleep_for(length); };
  return Console{std::cin, std::cout, isTerminal, sleep, charset};
}
