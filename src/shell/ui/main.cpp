#include "CBeatDeskApp.h"

int main(int argc, char** argv) {
  CBeatDeskApp app(argc, argv);
  return app.Run();
}
