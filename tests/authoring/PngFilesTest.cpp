/*
 * Writes images and raw bytes to a temporary folder and reads them back, checking both the pixels
 * and the reported outcome. EncodePng makes the bytes, WriteIfChanged puts them on disk and
 * ReadImageFile decodes them; failures come back as a result plus a message naming the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "authoring/RgbaImage.h"
#include "authoring/WriteIfChanged.h"

namespace fs = std::filesystem;

namespace {

/// A fresh folder per test, removed afterwards.
struct PngFiles : ::testing::Test {
  fs::path folder;

  void SetUp() override {
    // Named after the running test, so tests running side by side do not delete each other's
    // files.
    folder = fs::temp_directory_path() /
             ("pelloquay-png-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, which could turn an expected Written into
    // Unchanged. The folder is not created here, so the first write has to make it.
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  /// Three by two pixels: opaque colours, a half-transparent one and a fully clear one.
  static RgbaImage Sample() {
    RgbaImage image(3, 2);
    const std::uint8_t values[6][4] = {{255, 0, 0, 255},  {0, 255, 0, 255}, {0, 0, 255, 255},
                                       {10, 20, 30, 128}, {0, 0, 0, 0},     {255, 255, 255, 255}};
    // Index i runs along the rows: i = 4 lands on column 1, row 1, the fully clear pixel.
    for (int i = 0; i < 6; ++i) std::copy(values[i], values[i] + 4, image.At(i % 3, i / 3));
    return image;
  }
};

TEST_F(PngFiles, AnImageWrittenAsPngReadsBackPixelForPixel) {
  std::string error;
  const auto png = EncodePng(Sample(), error);
  ASSERT_TRUE(png) << error;
  ASSERT_EQ(WriteIfChanged(folder / "sub/sample.png", *png, error), WriteOutcome::Written) << error;

  const std::optional<RgbaImage> read = ReadImageFile(folder / "sub/sample.png", error);
  ASSERT_TRUE(read) << error;
  EXPECT_TRUE(*read == Sample());
}

TEST_F(PngFiles, TheSamePixelsGiveTheSameBytesAndASecondWriteChangesNothing) {
  std::string error;
  const auto first = EncodePng(Sample(), error);
  const auto second = EncodePng(Sample(), error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_EQ(*first, *second);

  const fs::path path = folder / "sample.png";
  EXPECT_EQ(WriteIfChanged(path, *first, error), WriteOutcome::Written);
  EXPECT_EQ(WriteIfChanged(path, *second, error), WriteOutcome::Unchanged);

  RgbaImage changed = Sample();
  // Raises the alpha of the clear pixel from 0 to 1. Even a difference this faint must change the
  // encoded bytes and cause a write.
  changed.At(1, 1)[3] = 1;
  const auto third = EncodePng(changed, error);
  ASSERT_TRUE(third) << error;
  EXPECT_EQ(WriteIfChanged(path, *third, error), WriteOutcome::Written);
}

TEST_F(PngFiles, AMissingOrDamagedFileIsReportedNotThrown) {
  std::string error;
  EXPECT_FALSE(ReadImageFile(folder / "missing.png", error));
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;

  // Begins like a PNG signature but breaks off after four bytes, so the file exists and can be
  // opened but not decoded.
  const std::string junk = "\x89PNG not really";
  ASSERT_EQ(WriteIfChanged(folder / "junk.png", std::vector<std::uint8_t>(junk.begin(), junk.end()), error),
            WriteOutcome::Written);
  // Drops the message about the missing file, so the check below sees what the second read
  // reported.
  error.clear();
  EXPECT_FALSE(ReadImageFile(folder / "junk.png", error));
  EXPECT_NE(error.find("junk.png"), std::string::npos) << error;
}

TEST_F(PngFiles, AWriteIntoAFileThatIsAFolderFails) {
  // Makes a folder under the target's own name, and the test's folder with it.
  fs::create_directories(folder / "taken.png");
  std::string error;
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  EXPECT_EQ(WriteIfChanged(folder / "taken.png", bytes, error), WriteOutcome::Failed);
  EXPECT_NE(error.find("taken.png"), std::string::npos) << error;
}

}  // namespace
