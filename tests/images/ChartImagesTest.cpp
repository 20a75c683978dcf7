/*
 * Tests the chart's two pictures. ReadPictureFile gives a file's bytes or nothing, and SetPicture
 * stores them in the chart with their size in the header. ExportImages writes the held pictures as
 * title-named .jpg and .bmp files into a folder. It reports what was written, what failed and a
 * title refused as a file name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ChartImages.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> JPG = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
const std::vector<uint8_t> BMP = {'B', 'M', 9, 8, 7};

// Each test gets a fresh temporary folder and an empty chart; HoldSong gives the chart a song
// picture.
class ChartImages : public ::testing::Test {
 protected:
  void HoldSong() { SetPicture(chart, ChartPicture::Song, JPG); }
  TempDir dir;
  Chart chart;
};

TEST_F(ChartImages, ReadingKeepsTheBytesAndSettingReplacesTheOldPicture) {
  WriteWholeFile(dir.File("cover.jpg"), JPG);
  WriteWholeFile(dir.File("small.bmp"), BMP);
  const auto cover = ReadPictureFile(dir.File("cover.jpg"));
  ASSERT_TRUE(cover);
  EXPECT_EQ(*cover, JPG);

  SetPicture(chart, ChartPicture::Song, *cover);
  // The second picture replaces the first whole, and the header size follows it. Setting the song
  // picture leaves the small-image flag at 0.
  SetPicture(chart, ChartPicture::Song, {5, 6});
  EXPECT_EQ(chart.m_pSongImage, (std::vector<uint8_t>{5, 6}));
  EXPECT_EQ(chart.m_header.SongImageSize(), 2u);
  EXPECT_EQ(chart.m_header.SmallImageFlag(), 0);

  // The small picture sets the flag to 1 along with its own size.
  SetPicture(chart, ChartPicture::Small, *ReadPictureFile(dir.File("small.bmp")));
  EXPECT_EQ(chart.m_pSmallImage, BMP);
  EXPECT_EQ(chart.m_header.SmallImageSize(), BMP.size());
  EXPECT_EQ(chart.m_header.SmallImageFlag(), 1);

  SetPicture(chart, ChartPicture::Song, {});
  EXPECT_TRUE(chart.m_pSongImage.empty());
  EXPECT_EQ(chart.m_header.SongImageSize(), 0u);
}

TEST_F(ChartImages, AFileThatCannotBeReadGivesNoPicture) {
  EXPECT_FALSE(ReadPictureFile(dir.File("gone.jpg")));
  EXPECT_FALSE(ReadPictureFile(dir.Path())) << "a folder is no picture";
  EXPECT_STREQ(PictureFailureMessage(ChartPicture::Song), "Failed loading image file");
  EXPECT_STREQ(PictureFailureMessage(ChartPicture::Small), "Failed loading BMP image file");
}

TEST_F(ChartImages, ExportWritesBesideTheLastChartFolder) {
  // An untitled chart with no picture cannot export; a title and one picture are enough.
  EXPECT_FALSE(CanExportImages(chart));
  chart.m_header.SetTitle("Song");
  const std::string folder = dir.Path() + "/";
  SetPicture(chart, ChartPicture::Small, BMP);
  EXPECT_TRUE(CanExportImages(chart));

  // Only the small image is held: only the .bmp is written, and it replaces a longer file whole.
  WriteWholeFile(dir.File("Song.bmp"), std::vector<uint8_t>(100, 0xEE));
  ImageExportResult r = ExportImages(chart, folder);
  EXPECT_EQ(r.written, std::vector<std::string>{dir.File("Song.bmp")});
  EXPECT_EQ(ReadWholeFile(dir.File("Song.bmp")), BMP);
  EXPECT_FALSE(fs::exists(dir.File("Song.jpg")));

  HoldSong();
  r = ExportImages(chart, folder);
  EXPECT_EQ(r.written.size(), 2u);
  EXPECT_EQ(ReadWholeFile(dir.File("Song.jpg")), JPG);
  EXPECT_FALSE(r.titleRefused);
}

TEST_F(ChartImages, ExportWithoutFolderUsesTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(dir.Path());
  chart.m_header.SetTitle("\xB3\xEB\xB7\xA1");  // CP949 for a Korean word: the file name is UTF-8
  HoldSong();
  const ImageExportResult r = ExportImages(chart, "");
  // The working folder is restored before any assertion, so a failing ASSERT cannot leave later
  // tests running inside the temporary folder.
  fs::current_path(before);
  ASSERT_EQ(r.written.size(), 1u);
  EXPECT_EQ(ReadWholeFile(dir.File("\xEB\x85\xB8\xEB\x9E\x98.jpg")), JPG);
}

TEST_F(ChartImages, TitleThatCannotNameAFileIsReported) {
  HoldSong();
  // An empty title, dot names and names with either separator are each refused with the same
  // message. The folder is still empty after all five.
  for (const char* title : {"", ".", "..", "AC/DC", "back\\slash"}) {
    chart.m_header.SetTitle(title);
    const ImageExportResult r = ExportImages(chart, dir.Path() + "/");
    EXPECT_TRUE(r.titleRefused) << title;
    EXPECT_TRUE(r.written.empty()) << title;
    EXPECT_EQ(r.refusal, std::string("The title \"") + title + "\" cannot be used as a file name; no image was saved.");
  }
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST_F(ChartImages, UnwritableTargetIsSkippedSilently) {
  chart.m_header.SetTitle("Song");
  HoldSong();
  // The target folder does not exist, so the write is listed as failed rather than as a refused
  // title.
  const ImageExportResult r = ExportImages(chart, dir.File("missing") + "/");
  EXPECT_TRUE(r.written.empty());
  EXPECT_EQ(r.failed.size(), 1u);
  EXPECT_FALSE(r.titleRefused);
}

}  // namespace
