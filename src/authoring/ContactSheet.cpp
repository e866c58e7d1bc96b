/*
 * Paints a title and a ten-column grid of slots onto one RGBA image, each slot holding a level's
 * picture, or a dashed frame when there is none, above its number and name. DrawContactSheet opens
 * the fonts first, because the drawing helpers use them without checking, then sizes the sheet
 * from the number of entries. DrawSlot turns an entry's index into a position and passes the
 * picture area to DrawPicture or DrawEmptyFrame. Shapes are painted by Fill, which overwrites what
 * is there, so background, slot and picture must be drawn in that order.
 */
#include "authoring/ContactSheet.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/sdl/ImageFiles.h"

namespace {

using platform::ImageFont;
using platform::Rgba8;

// Layout, in pixels. A slot fits the largest picture (15 x 25 cells) at the sheet's cell size.
constexpr int kColumns = 10;
// With thumbnail cells of 16 pixels this is 8, so the picture area is 120 x 200 and a slot comes
// to 168 x 276.
constexpr int kCellPixels = kThumbnailCellPixels / 2;
constexpr int kPictureWidth = kLevelArtMaxColumns * kCellPixels;
constexpr int kPictureHeight = kLevelArtMaxRows * kCellPixels;
constexpr int kSlotPadding = 12;
constexpr int kSlotWidth = kPictureWidth + 2 * kSlotPadding + 24;  // room for two-word names
constexpr int kLabelHeight = 64;
constexpr int kSlotHeight = kSlotPadding + kPictureHeight + kLabelHeight;
constexpr int kGap = 10;
constexpr int kMargin = 24;
constexpr int kTitleHeight = 56;

constexpr Rgba8 kBackground{0x16, 0x18, 0x24, 0xFF};
constexpr Rgba8 kSlot{0x22, 0x26, 0x36, 0xFF};
constexpr Rgba8 kEmptyFrame{0x4A, 0x50, 0x68, 0xFF};
constexpr Rgba8 kNumber{0xFF, 0xC8, 0x3D, 0xFF};
constexpr Rgba8 kName{0xE8, 0xEA, 0xF2, 0xFF};
constexpr Rgba8 kDim{0x80, 0x86, 0x9C, 0xFF};

struct Rect {
  int x;
  int y;
  int w;
  int h;
};

// Optional because opening a font can fail; all three hold a font once OpenFonts has returned
// true.
struct Fonts {
  std::optional<ImageFont> title;
  std::optional<ImageFont> number;
  std::optional<ImageFont> name;
};

/// Paints the rectangle opaque, clipped to the sheet.
void Fill(RgbaImage& sheet, Rect rect, Rgba8 colour) {
  // A rectangle wholly off the sheet ends up with left >= right or top >= bottom, so the loops
  // paint nothing.
  const int left = std::max(rect.x, 0);
  const int right = std::min(rect.x + rect.w, sheet.width);
  const int top = std::max(rect.y, 0);
  const int bottom = std::min(rect.y + rect.h, sheet.height);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      std::uint8_t* pixel = sheet.At(x, y);
      pixel[0] = colour.r;
      pixel[1] = colour.g;
      pixel[2] = colour.b;
      pixel[3] = colour.a;
    }
  }
}

// Centres the picture by its own size: 11 x 11 cells are 88 pixels square, which in the 144 x 200
// area leaves 28 pixels at the left and 56 above. Art beyond the column and row limits would spill
// out of the area, as Fill clips to the sheet only.
void DrawPicture(RgbaImage& sheet, const LevelArt& art, Rect area) {
  const int left = area.x + (area.w - art.Width() * kCellPixels) / 2;
  const int top = area.y + (area.h - art.Height() * kCellPixels) / 2;
  for (int r = 0; r < art.Height(); ++r) {
    const std::string& row = art.rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      const std::optional<std::string> colour = art.ColourOf(row[static_cast<std::size_t>(c)]);
      // An empty cell has no colour, so the slot's own background shows through.
      if (!colour) continue;
      // Reads two hex digits from "#RRGGBB": "#FFD93B" gives 255, 217 and 59 from positions 1, 3
      // and 5. std::stoi throws when there is no hex digit, so the colour must have the form the
      // parser accepts.
      const auto channel = [&](int at) {
        return static_cast<std::uint8_t>(std::stoi(colour->substr(at, 2), nullptr, 16));
      };
      Fill(sheet, {left + c * kCellPixels, top + r * kCellPixels, kCellPixels, kCellPixels},
           {channel(1), channel(3), channel(5), 0xFF});
    }
  }
}

/// The frame of a level not drawn yet: a dashed square the size of an early picture.
void DrawEmptyFrame(RgbaImage& sheet, const Fonts& fonts, Rect area) {
  constexpr int kSide = 11 * kCellPixels;
  constexpr int kDash = 6;
  const int left = area.x + (area.w - kSide) / 2;
  const int top = area.y + (area.h - kSide) / 2;
  for (int along = 0; along < kSide; along += 2 * kDash) {
    // The side is 88 pixels and dashes start every 12, so the last one, at 84, is cut to 4 to stay
    // inside the frame.
    const int length = std::min(kDash, kSide - along);
    Fill(sheet, {left + along, top, length, 2}, kEmptyFrame);
    Fill(sheet, {left + along, top + kSide - 2, length, 2}, kEmptyFrame);
    Fill(sheet, {left, top + along, 2, length}, kEmptyFrame);
    Fill(sheet, {left + kSide - 2, top + along, 2, length}, kEmptyFrame);
  }
  fonts.name->DrawCentred(sheet, "not drawn yet", kDim, left + kSide / 2, top + kSide / 2 - 8, area.w);
}

void DrawSlot(RgbaImage& sheet, const Fonts& fonts, const ContactSheetEntry& entry, int index) {
  // Slots fill row by row: index 12 is column 2 of row 1, which puts its corner at x = 24 + 2 *
  // 178 = 380 and y = 80 + 286 = 366.
  const int x = kMargin + (index % kColumns) * (kSlotWidth + kGap);
  const int y = kMargin + kTitleHeight + (index / kColumns) * (kSlotHeight + kGap);
  Fill(sheet, {x, y, kSlotWidth, kSlotHeight}, kSlot);

  const Rect pictureArea{x + kSlotPadding, y + kSlotPadding, kSlotWidth - 2 * kSlotPadding, kPictureHeight};
  if (entry.art != nullptr) {
    DrawPicture(sheet, *entry.art, pictureArea);
  } else {
    DrawEmptyFrame(sheet, fonts, pictureArea);
  }

  const int centreX = x + kSlotWidth / 2;
  const int labelTop = y + kSlotPadding + kPictureHeight + 6;
  // The returned height places the name directly below the number, whatever height the font gives
  // it.
  const int numberHeight =
      fonts.number->DrawCentred(sheet, std::to_string(entry.number), kNumber, centreX, labelTop, kSlotWidth);
  fonts.name->DrawCentred(sheet, entry.displayName, entry.art != nullptr ? kName : kDim, centreX,
                          labelTop + numberHeight, kSlotWidth - 8);
}

// Stops at the first font that fails, so `error` is not overwritten by a later attempt.
bool OpenFonts(const std::filesystem::path& fontPath, Fonts& fonts, std::string& error) {
  fonts.title = ImageFont::Open(fontPath, {.pointSize = 26, .bold = true}, error);
  if (!fonts.title) return false;
  fonts.number = ImageFont::Open(fontPath, {.pointSize = 16, .bold = true}, error);
  if (!fonts.number) return false;
  fonts.name = ImageFont::Open(fontPath, {.pointSize = 14, .centreLines = true}, error);
  return fonts.name.has_value();
}

}  // namespace

std::optional<RgbaImage> DrawContactSheet(const std::vector<ContactSheetEntry>& entries,
                                          const std::filesystem::path& fontPath, std::string& error) {
  // Fonts and the blank sheet
  Fonts fonts;
  if (!OpenFonts(fontPath, fonts, error)) return std::nullopt;

  // Rounds up to whole rows: 21 entries give (21 + 9) / 10 = 3. An empty list still gets one row,
  // which keeps the height sum free of a negative gap.
  const int rows = std::max(1, (static_cast<int>(entries.size()) + kColumns - 1) / kColumns);
  const int width = 2 * kMargin + kColumns * kSlotWidth + (kColumns - 1) * kGap;
  const int height = 2 * kMargin + kTitleHeight + rows * kSlotHeight + (rows - 1) * kGap;
  RgbaImage sheet(width, height);
  Fill(sheet, {0, 0, width, height}, kBackground);

  // Title, then one slot per entry
  const int drawn = static_cast<int>(
      std::count_if(entries.begin(), entries.end(), [](const ContactSheetEntry& e) { return e.art != nullptr; }));
  const std::string title =
      "Pelloquay level pictures (" + std::to_string(drawn) + " of " + std::to_string(entries.size()) + " drawn)";
  fonts.title->DrawCentred(sheet, title, kName, width / 2, kMargin, width);
  for (std::size_t i = 0; i < entries.size(); ++i) DrawSlot(sheet, fonts, entries[i], static_cast<int>(i));

  return sheet;
}
