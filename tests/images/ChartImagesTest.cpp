#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "CBeatDeskDoc.h"
#include "ChartImages.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> JPG = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
const std::vector<uint8_t> BMP = {'B', 'M', 9, 8, 7};

class ChartImages : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<CBeatDeskDoc> doc = std::make_unique<CBeatDeskDoc>();
  ScriptedPrompter prompter;
};

TEST_F(ChartImages, ImportKeepsTheBytesAndReplacesTheOldPicture) {
  WriteWholeFile(dir.File("cover.jpg"), JPG);
  WriteWholeFile(dir.File("second.jpg"), {5, 6});
  WriteWholeFile(dir.File("small.bmp"), BMP);

  EXPECT_TRUE(ImportSongImage(*doc, prompter, dir.File("cover.jpg")));
  EXPECT_TRUE(ImportSongImage(*doc, prompter, dir.File("second.jpg")));
  EXPECT_EQ(doc->m_pSongImage, (std::vector<uint8_t>{5, 6}));
  EXPECT_EQ(doc->m_header.SongImageSize(), 2u);
  EXPECT_EQ(doc->m_szSongImagePath, dir.File("second.jpg"));
  EXPECT_EQ(doc->m_header.SmallImageFlag(), 0);

  EXPECT_TRUE(ImportSmallImage(*doc, prompter, dir.File("small.bmp")));
  EXPECT_EQ(doc->m_pSmallImage, BMP);
  EXPECT_EQ(doc->m_header.SmallImageSize(), BMP.size());
  EXPECT_EQ(doc->m_header.SmallImageFlag(), 1);
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ChartImages, FailedImportLeavesNoPicture) {
  WriteWholeFile(dir.File("cover.jpg"), JPG);
  ASSERT_TRUE(ImportSongImage(*doc, prompter, dir.File("cover.jpg")));
  EXPECT_FALSE(ImportSongImage(*doc, prompter, dir.File("gone.jpg")));
  EXPECT_TRUE(doc->m_pSongImage.empty());
  EXPECT_EQ(doc->m_header.SongImageSize(), 0u);
  EXPECT_EQ(doc->m_szSongImagePath, dir.File("gone.jpg"));

  EXPECT_FALSE(ImportSmallImage(*doc, prompter, dir.Path()));  // a folder is no picture
  EXPECT_EQ(doc->m_header.SmallImageFlag(), 0);
  ASSERT_EQ(prompter.messages.size(), 2u);
  EXPECT_EQ(prompter.messages[0].text, "Failed loading image file");
  EXPECT_EQ(prompter.messages[0].caption, "Error");
  EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(prompter.messages[1].text, "Failed loading BMP image file");
}

TEST_F(ChartImages, ExportWritesBesideTheLastChartFolder) {
  EXPECT_FALSE(CanExportImages(*doc));
  doc->m_header.SetTitle("Song");
  doc->m_szLastDir = dir.Path() + "/";
  ASSERT_TRUE(ImportSmallImage(*doc, prompter, [&] {
    WriteWholeFile(dir.File("in.bmp"), BMP);
    return dir.File("in.bmp");
  }()));
  EXPECT_TRUE(CanExportImages(*doc));

  // Only the small image is held: only the .bmp is written, and it replaces a longer file whole.
  WriteWholeFile(dir.File("Song.bmp"), std::vector<uint8_t>(100, 0xEE));
  ImageExportResult r = ExportImages(*doc, prompter);
  EXPECT_EQ(r.written, std::vector<std::string>{dir.File("Song.bmp")});
  EXPECT_EQ(ReadWholeFile(dir.File("Song.bmp")), BMP);
  EXPECT_FALSE(fs::exists(dir.File("Song.jpg")));

  doc->m_pSongImage = JPG;
  doc->m_header.SetSongImageSize(static_cast<uint32_t>(JPG.size()));
  r = ExportImages(*doc, prompter);
  EXPECT_EQ(r.written.size(), 2u);
  EXPECT_EQ(ReadWholeFile(dir.File("Song.jpg")), JPG);
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ChartImages, ExportWithoutFolderUsesTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(dir.Path());
  doc->m_header.SetTitle("\xB3\xEB\xB7\xA1");  // CP949 for a Korean word: the file name is UTF-8
  doc->m_pSongImage = JPG;
  doc->m_header.SetSongImageSize(static_cast<uint32_t>(JPG.size()));
  const ImageExportResult r = ExportImages(*doc, prompter);
  fs::current_path(before);
  ASSERT_EQ(r.written.size(), 1u);
  EXPECT_EQ(ReadWholeFile(dir.File("\xEB\x85\xB8\xEB\x9E\x98.jpg")), JPG);
}

TEST_F(ChartImages, TitleThatCannotNameAFileIsReported) {
  doc->m_szLastDir = dir.Path() + "/";
  doc->m_pSongImage = JPG;
  doc->m_header.SetSongImageSize(static_cast<uint32_t>(JPG.size()));
  for (const char* title : {"", ".", "..", "AC/DC", "back\\slash"}) {
    doc->m_header.SetTitle(title);
    prompter.messages.clear();
    const ImageExportResult r = ExportImages(*doc, prompter);
    EXPECT_TRUE(r.titleRefused) << title;
    EXPECT_TRUE(r.written.empty()) << title;
    ASSERT_EQ(prompter.messages.size(), 1u) << title;
    EXPECT_EQ(prompter.messages[0].caption, "Error");
  }
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST_F(ChartImages, UnwritableTargetIsSkippedSilently) {
  doc->m_header.SetTitle("Song");
  doc->m_szLastDir = dir.File("missing") + "/";
  doc->m_pSongImage = JPG;
  doc->m_header.SetSongImageSize(static_cast<uint32_t>(JPG.size()));
  const ImageExportResult r = ExportImages(*doc, prompter);
  EXPECT_TRUE(r.written.empty());
  EXPECT_EQ(r.failed.size(), 1u);
  EXPECT_TRUE(prompter.messages.empty());
}

}  // namespace
