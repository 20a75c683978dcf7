// The file types installed for the desktop: a file manager that reads them tells charts and
// sound libraries by name and, without a telling name, by their signature at the right offset.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

// An empty array stands for a file that could not be opened, so a missing demo file fails the
// isEmpty assertions below rather than a type lookup.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A MIME database that holds the system's types plus ours, as installed: our package file under
// <data home>/mime/packages. Qt reads the data home from XDG_DATA_HOME on first use, so it is
// set once, before any lookup in this process.
class MimeTypes : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. The temporary home is static and on the heap so it
  // outlives every fixture object and is deleted only in TearDownTestSuite; the package is copied
  // in under the name beatdesk.xml.
  static void SetUpTestSuite() {
    home = new QTemporaryDir;
    ASSERT_TRUE(home->isValid());
    ASSERT_TRUE(QDir(home->path()).mkpath(QStringLiteral("mime/packages")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BEATDESK_SOURCE_DIR "/data/desktop/beatdesk-mime.xml"),
                            home->filePath(QStringLiteral("mime/packages/beatdesk.xml"))));
    // Set only after the package file is in place, and with overwrite 1 so a value inherited from
    // the environment does not win.
    setenv("XDG_DATA_HOME", home->path().toLocal8Bit().constData(), 1);
  }
  static void TearDownTestSuite() { delete home; }

  // The file keeps exactly the given name, so an extension or its absence is what name matching
  // sees. A failed open records a non-fatal failure but still returns the path. The QFile closes
  // when it leaves scope, so the bytes are on disk before the lookup.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = files.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }

  static QTemporaryDir* home;
  // Each TEST_F gets its own fixture object and so its own folder, so case names never collide
  // across tests.
  QTemporaryDir files;
};
QTemporaryDir* MimeTypes::home = nullptr;

const QString CHART = QStringLiteral("application/x-tarvo-chart");
const QString LIBRARY = QStringLiteral("application/x-tarvo-sound-library");
const QString OLD_CHART = QStringLiteral("application/x-tarvo-old-chart");
const QString OLD_LIBRARY = QStringLiteral("application/x-tarvo-old-sound-library");

// Passing the size keeps the embedded NUL bytes of the literal. Every sample gets the same 40-byte
// tail, so the cases differ only in their leading bytes.
QByteArray Bytes(const char* s, int size) { return QByteArray(s, size).append(QByteArray(40, '\x07')); }

TEST_F(MimeTypes, ChartsAndLibrariesAreKnownByNameAndBySignature) {
  const QByteArray demoChart = ReadFile(QStringLiteral(BEATDESK_SOURCE_DIR "/data/demo/demo.tvn"));
  const QByteArray demoLibrary = ReadFile(QStringLiteral(BEATDESK_SOURCE_DIR "/data/demo/demo.tvm"));
  ASSERT_FALSE(demoChart.isEmpty());
  ASSERT_FALSE(demoLibrary.isEmpty());
  // Leading bytes that the name cases do not rely on: there, the extension alone must decide the
  // type.
  const QByteArray noise = Bytes("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  const struct {
    const char* name;
    QByteArray bytes;
    QString expected;
  } cases[] = {
      // by signature alone
      {"demo-chart", demoChart, CHART},
      {"upper-case-chart", Bytes("\x2a\0\0\0TVN\0", 8), CHART},
      {"demo-library", demoLibrary, LIBRARY},
      {"plain-library", Bytes("TVM\0\x01\0", 6), LIBRARY},
      {"old-chart", Bytes("\x10\x27\0\0kmn\0\0\xc0\x3f", 11), OLD_CHART},
      {"old-library", Bytes("KSL\x02\0", 5), OLD_LIBRARY},
      // by name, whatever the bytes
      {"song.tvn", noise, CHART},
      {"song.tvm", noise, LIBRARY},
      {"SONG.KMN", noise, OLD_CHART},
      {"song.ksl", noise, OLD_LIBRARY},
  };
  // mimeTypeForFile weighs both the name and the content. The names without an extension leave
  // only the bytes to decide. "SONG.KMN" expects an upper-case name to match the lower-case glob
  // as well.
  QMimeDatabase db;
  for (const auto& c : cases)
    EXPECT_EQ(db.mimeTypeForFile(Write(QString::fromLatin1(c.name), c.bytes)).name().toStdString(),
              c.expected.toStdString())
        << c.name;
}

// No name here has an extension, so only content can decide. Any type outside the x-tarvo family
// passes, whatever Qt falls back to.
TEST_F(MimeTypes, ASignatureAtTheWrongPlaceOrAnotherLibrarysIsNotTaken) {
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"chart-signature-at-start", Bytes("tvn\0\x01\0\0\0", 8)},
      {"old-chart-signature-at-start", Bytes("kmn\0\x01\0\0\0", 8)},
      {"library-signature-after-id", Bytes("\x01\0\0\0TVM\0", 8)},
      {"path-list", Bytes("TSP\0\x01\0", 6)},
      {"noise", Bytes("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
  };
  QMimeDatabase db;
  for (const auto& c : cases) {
    const std::string type = db.mimeTypeForFile(Write(QString::fromLatin1(c.name), c.bytes)).name().toStdString();
    // find on the name catches all four of our types at once, and also any other type under that
    // prefix.
    EXPECT_EQ(type.find("application/x-tarvo"), std::string::npos) << c.name << ": " << type;
  }
}

TEST_F(MimeTypes, TheTypesHaveTheirCommentsAndGlobs) {
  QMimeDatabase db;
  for (const auto& [type, glob] : {std::pair{CHART, "*.tvn"}, std::pair{LIBRARY, "*.tvm"},
                                   std::pair{OLD_CHART, "*.kmn"}, std::pair{OLD_LIBRARY, "*.ksl"}}) {
    // An unregistered name gives an invalid type. The ASSERT then ends the whole test, not just
    // this iteration.
    const QMimeType t = db.mimeTypeForName(type);
    ASSERT_TRUE(t.isValid()) << type.toStdString();
    // The glob must appear exactly as written in the type's pattern list.
    EXPECT_TRUE(t.globPatterns().contains(QLatin1String(glob))) << type.toStdString();
    EXPECT_FALSE(t.comment().isEmpty()) << type.toStdString();
  }
}

}  // namespace
