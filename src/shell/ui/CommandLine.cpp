/*
 * Answers the command line in two passes that share DescribeCommandLine, so the options and the
 * help text agree. AnswerWithoutWindow runs first on the raw argv. Only when it sees a help or
 * version flag does it build a QCoreApplication, print, and return an exit status. Otherwise
 * FileToOpen runs later with the toolkit's remaining arguments and picks the FILE to open.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "HelpDialogs.h"

void DescribeCommandLine(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral("Note chart editor for the Tarvo rhythm game."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("A chart (.tvn, .kmn), sound library (.tvm, .ksl) or sample "
                                              "(.wav, .ogg) to open, as if it had been dropped on the window."),
                               QStringLiteral("[FILE]"));
}

std::optional<int> AnswerWithoutWindow(int argc, char** argv) {
  QStringList arguments;
  // argv[0] is kept because QCommandLineParser::parse treats the first entry as the program name.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const QStringList quick = {QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("--help-all"),
                             QStringLiteral("-v"), QStringLiteral("--version")};
  bool asked = false;
  // "--" ends option scanning, so a file literally named "--help" after it starts the editor
  // normally.
  for (const QString& a : arguments.mid(1)) {
    if (a == QStringLiteral("--")) break;
    // The check is an exact string match: a combined or valued form of these flags is not caught
    // here.
    asked = asked || quick.contains(a);
  }
  if (!asked) return std::nullopt;
  // A plain application object: the toolkit's window side is never started.
  int count = 1;
  QCoreApplication app(count, argv);
  QCoreApplication::setApplicationName(QStringLiteral("beatdesk"));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(BEATDESK_VERSION_TEXT));
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  // parse() rather than process() means a bad option does not exit here; every case except version
  // falls through to printing the help.
  parser.parse(arguments);
  // addVersionOption registers both -v and --version under the name "version".
  if (parser.isSet(QStringLiteral("version"))) {
    std::printf("beatdesk %s\n", BEATDESK_VERSION_TEXT);
    return 0;
  }
  std::fputs(qPrintable(parser.helpText()), stdout);
  return 0;
}

QString FileToOpen(const QStringList& arguments) {
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  // On a parse error the editor still starts, without a file; the reason goes to stderr.
  if (!parser.parse(arguments)) {
    std::fprintf(stderr, "beatdesk: %s\n", qPrintable(parser.errorText()));
    return {};
  }
  const QStringList files = parser.positionalArguments();
  // Only the first positional argument is used; any further ones are ignored.
  return files.isEmpty() ? QString() : files.first();
}
