#include "CBeatDeskApp.h"
#include "CommandLine.h"
#include "FormatRegistry.h"
#include "OpenFormats.h"

int main(int argc, char** argv) {
  // The open keysound formats are entries of the registry that Open, drop and Import ask.
  FormatRegistry::ExtendStandard(RegisterOpenFormats);
  if (const std::optional<int> status = AnswerWithoutWindow(argc, argv)) return *status;
  CBeatDeskApp app(argc, argv);
  return app.Run();
}
