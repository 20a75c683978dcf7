#include "CBeatDeskApp.h"
#include "CommandLine.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = AnswerWithoutWindow(argc, argv)) return *status;
  CBeatDeskApp app(argc, argv);
  return app.Run();
}
