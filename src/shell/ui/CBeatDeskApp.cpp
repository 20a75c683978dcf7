#include "CBeatDeskApp.h"

#include <QFont>
#include <QIcon>
#include <QFontDatabase>
#include <QTimer>

#include "CommandLine.h"
#include "EditorSession.h"
#include "HelpDialogs.h"
#include "MainFrame.h"
#include "ProgressWindow.h"
#include "RecentFiles.h"
#include "SettingKeys.h"
#include "ToolIcons.h"
#include "Translation.h"

CBeatDeskApp::CBeatDeskApp(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationName(QStringLiteral("BeatDesk"));
  setApplicationName(QStringLiteral("BeatDesk"));
  // The installed icon when the desktop has it; the window is matched to its desktop entry.
  setWindowIcon(QIcon::fromTheme(QStringLiteral("beatdesk"), AppIcon()));
  setDesktopFileName(QStringLiteral("beatdesk"));
  SetUpFonts();
  m_settings = std::make_unique<QSettings>();
  // Before any window is made: menus and dialogs take their texts as they are created.
  m_translation.Apply(InterfaceLanguage(m_settings->value(SettingKeys::LANGUAGE, QString()).toString()));
  setApplicationVersion(QString::fromUtf8(BEATDESK_VERSION_TEXT));
  m_recent = std::make_unique<RecentFiles>(*m_settings);
}

CBeatDeskApp::~CBeatDeskApp() = default;

void CBeatDeskApp::SetUpFonts() {
  const QStringList families = QFontDatabase::families();
  auto first = [&](const QStringList& wanted) {
    for (const QString& f : wanted)
      if (families.contains(f)) return f;
    return QString();
  };
  const QString gothic = first({"NanumGothic", "NanumBarunGothic", "Noto Sans CJK KR", "UnDotum"});
  const QString coding = first({"NanumGothicCoding", "D2Coding", "NanumGothic"});
  const QString serif = first({"NanumMyeongjo", "DejaVu Serif", "Liberation Serif"});
  // The faces the chart view and the status bar ask for.
  if (!coding.isEmpty()) QFont::insertSubstitution(QStringLiteral("굴림체"), coding);
  if (!serif.isEmpty()) QFont::insertSubstitution(QStringLiteral("MS Serif"), serif);
  if (!gothic.isEmpty()) {
    QFont::insertSubstitution(QStringLiteral("Arial"), gothic);
    // Hangul the platform's interface font lacks comes from the Korean face.
    QFont::insertSubstitution(QApplication::font().family(), gothic);
  }
}

int CBeatDeskApp::Run() {
  m_frame = std::make_unique<CMainFrame>(FramePorts{}, m_recent.get());
  m_progress = std::make_unique<ProgressWindow>(m_frame.get());
  m_frame->Session().Commands().SetProgress(m_progress.get());
  m_frame->RestoreWindowLayout();
  m_frame->show();
  // Once the window is up: the recovery copies left by an editor that did not close cleanly,
  // then a chart named on the command line, opened as if it had been dropped.
  const QString path = FileToOpen(arguments());
  QTimer::singleShot(0, m_frame.get(), [this, path] {
    m_frame->WarnAboutMissingSkin();
    m_frame->OfferRecovery();
    if (!path.isEmpty()) m_frame->OpenByPath(path);
  });
  const int result = exec();
  m_frame.reset();
  m_progress.reset();
  return result;
}
