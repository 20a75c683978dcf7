#pragma once
// The editor's command line: `beatdesk [OPTIONS] [FILE]`. --help and --version print and end
// without a window (they need no display, so a script or a manual-page generator can run them
// anywhere); otherwise FILE, when given, is opened once the window is up.

#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

// Sets up the parser with the editor's options and its FILE argument.
void DescribeCommandLine(QCommandLineParser& parser);

// For --help or --version (or a bad option among them): prints and returns the exit status.
// Nothing when the editor should start. Runs before the application object exists.
std::optional<int> AnswerWithoutWindow(int argc, char** argv);

// The file named on the command line of a started editor, or an empty string. `arguments` are
// the application's, the toolkit's own options already taken out.
QString FileToOpen(const QStringList& arguments);
