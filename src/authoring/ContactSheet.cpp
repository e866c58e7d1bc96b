#include "authoring/ContactSheet.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Layout, in pixels. A slot fits the largest picture (15 x 25 cells) at the sheet's cell size.
constexpr int kColumns = 10;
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

constexpr SDL_Color kBackground{0x16, 0x18, 0x24, 0xFF};
constexpr SDL_Color kSlot{0x22, 0x26, 0x36, 0xFF};
constexpr SDL_Color kEmptyFrame{0x4A, 0x50, 0x68, 0xFF};
constexpr SDL_Color kNumber{0xFF, 0xC8, 0x3D, 0xFF};
constexpr SDL_Color kName{0xE8, 0xEA, 0xF2, 0xFF};
constexpr SDL_Color kDim{0x80, 0x86, 0x9C, 0xFF};

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontDeleter {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

/// Holds SDL_ttf open for one drawing; TTF_Init counts its callers, so nesting is harmless.
class TtfSession {
 public:
  TtfSession() : ok_(TTF_Init() == 0) {}
  ~TtfSession() {
    if (ok_) TTF_Quit();
  }
  TtfSession(const TtfSession&) = delete;
  TtfSession& operator=(const TtfSession&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_;
};

struct Fonts {
  FontPtr title;
  FontPtr number;
  FontPtr name;
};

void Fill(SDL_Surface* sheet, SDL_Rect rect, SDL_Color colour) {
  SDL_FillRect(sheet, &rect, SDL_MapRGBA(sheet->format, colour.r, colour.g, colour.b, colour.a));
}

/// Blits text centred on `centreX` with its top at `top`; returns the height drawn (0 on failure).
int DrawText(SDL_Surface* sheet, TTF_Font* font, const std::string& text, SDL_Color colour, int centreX, int top,
             int wrapWidth) {
  SurfacePtr rendered(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour, static_cast<Uint32>(wrapWidth)));
  if (!rendered) return 0;
  SDL_Rect where{centreX - rendered->w / 2, top, rendered->w, rendered->h};
  SDL_BlitSurface(rendered.get(), nullptr, sheet, &where);
  return rendered->h;
}

void DrawPicture(SDL_Surface* sheet, const LevelArt& art, SDL_Rect area) {
  const int left = area.x + (area.w - art.Width() * kCellPixels) / 2;
  const int top = area.y + (area.h - art.Height() * kCellPixels) / 2;
  for (int r = 0; r < art.Height(); ++r) {
    const std::string& row = art.rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      const std::optional<std::string> colour = art.ColourOf(row[static_cast<std::size_t>(c)]);
      if (!colour) continue;
      const auto channel = [&](int at) { return static_cast<Uint8>(std::stoi(colour->substr(at, 2), nullptr, 16)); };
      Fill(sheet, {left + c * kCellPixels, top + r * kCellPixels, kCellPixels, kCellPixels},
           {channel(1), channel(3), channel(5), 0xFF});
    }
  }
}

/// The frame of a level not drawn yet: a dashed square the size of an early picture.
void DrawEmptyFrame(SDL_Surface* sheet, const Fonts& fonts, SDL_Rect area) {
  constexpr int kSide = 11 * kCellPixels;
  constexpr int kDash = 6;
  const int left = area.x + (area.w - kSide) / 2;
  const int top = area.y + (area.h - kSide) / 2;
  for (int along = 0; along < kSide; along += 2 * kDash) {
    const int length = std::min(kDash, kSide - along);
    Fill(sheet, {left + along, top, length, 2}, kEmptyFrame);
    Fill(sheet, {left + along, top + kSide - 2, length, 2}, kEmptyFrame);
    Fill(sheet, {left, top + along, 2, length}, kEmptyFrame);
    Fill(sheet, {left + kSide - 2, top + along, 2, length}, kEmptyFrame);
  }
  DrawText(sheet, fonts.name.get(), "not drawn yet", kDim, left + kSide / 2, top + kSide / 2 - 8, area.w);
}

void DrawSlot(SDL_Surface* sheet, const Fonts& fonts, const ContactSheetEntry& entry, int index) {
  const int x = kMargin + (index % kColumns) * (kSlotWidth + kGap);
  const int y = kMargin + kTitleHeight + (index / kColumns) * (kSlotHeight + kGap);
  Fill(sheet, {x, y, kSlotWidth, kSlotHeight}, kSlot);

  const SDL_Rect pictureArea{x + kSlotPadding, y + kSlotPadding, kSlotWidth - 2 * kSlotPadding, kPictureHeight};
  if (entry.art != nullptr) {
    DrawPicture(sheet, *entry.art, pictureArea);
  } else {
    DrawEmptyFrame(sheet, fonts, pictureArea);
  }

  const int centreX = x + kSlotWidth / 2;
  const int labelTop = y + kSlotPadding + kPictureHeight + 6;
  const int numberHeight =
      DrawText(sheet, fonts.number.get(), std::to_string(entry.number), kNumber, centreX, labelTop, kSlotWidth);
  DrawText(sheet, fonts.name.get(), entry.displayName, entry.art != nullptr ? kName : kDim, centreX,
           labelTop + numberHeight, kSlotWidth - 8);
}

bool OpenFonts(const std::filesystem::path& fontPath, Fonts& fonts, std::string& error) {
  fonts.title.reset(TTF_OpenFont(fontPath.string().c_str(), 26));
  fonts.number.reset(TTF_OpenFont(fontPath.string().c_str(), 16));
  fonts.name.reset(TTF_OpenFont(fontPath.string().c_str(), 14));
  if (!fonts.title || !fonts.number || !fonts.name) {
    error = "cannot open the font " + fontPath.string() + ": " + TTF_GetError();
    return false;
  }
  TTF_SetFontStyle(fonts.title.get(), TTF_STYLE_BOLD);
  TTF_SetFontStyle(fonts.number.get(), TTF_STYLE_BOLD);
  TTF_SetFontWrappedAlign(fonts.name.get(), TTF_WRAPPED_ALIGN_CENTER);
  return true;
}

RgbaImage ToImage(const SDL_Surface* surface) {
  RgbaImage image(surface->w, surface->h);
  const auto* source = static_cast<const std::uint8_t*>(surface->pixels);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(image.At(0, y), source + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                static_cast<std::size_t>(image.width) * 4);
  }
  return image;
}

}  // namespace

std::optional<RgbaImage> DrawContactSheet(const std::vector<ContactSheetEntry>& entries,
                                          const std::filesystem::path& fontPath, std::string& error) {
  // Fonts and the blank sheet
  const TtfSession ttf;
  if (!ttf.Ok()) {
    error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return std::nullopt;
  }
  Fonts fonts;
  if (!OpenFonts(fontPath, fonts, error)) return std::nullopt;

  const int rows = std::max(1, (static_cast<int>(entries.size()) + kColumns - 1) / kColumns);
  const int width = 2 * kMargin + kColumns * kSlotWidth + (kColumns - 1) * kGap;
  const int height = 2 * kMargin + kTitleHeight + rows * kSlotHeight + (rows - 1) * kGap;
  SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!sheet) {
    error = std::string("cannot create the sheet: ") + SDL_GetError();
    return std::nullopt;
  }
  Fill(sheet.get(), {0, 0, width, height}, kBackground);

  // Title, then one slot per entry
  const int drawn = static_cast<int>(
      std::count_if(entries.begin(), entries.end(), [](const ContactSheetEntry& e) { return e.art != nullptr; }));
  const std::string title =
      "Pelloquay level pictures (" + std::to_string(drawn) + " of " + std::to_string(entries.size()) + " drawn)";
  DrawText(sheet.get(), fonts.title.get(), title, kName, width / 2, kMargin, width);
  for (std::size_t i = 0; i < entries.size(); ++i) DrawSlot(sheet.get(), fonts, entries[i], static_cast<int>(i));

  return ToImage(sheet.get());
}
