/*
 * Draws small scenes to PNG files, reads them back and checks the colours of chosen pixels, so the
 * whole path from scene to image is under test without a window. A Stage bundles the log,
 * resources, platform and scene; a test adds sprites and widgets to it, calls Shoot and then asks
 * the returned Shot for single pixels or for the extent of matching ones. Tests with several cases
 * build a further Stage per case in the same folder and give their shots different names.
 * Positions are worked out by hand from the screen size, so a change to that size moves the
 * expected pixels too.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Widgets.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "support/Shot.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A third of the reference portrait screen: one canvas unit is a third of a pixel and one world
// unit 40.6 pixels; the centre of the field is pixel (187, 406).
constexpr Screen kScreen{375, 812};
// Half of kScreen, with 375 / 2 rounded down to 187. These do not follow kScreen by themselves,
// and neither do the pixel numbers written out in the tests.
constexpr int kCentreX = 187;
constexpr int kCentreY = 406;

// Expected colours go through ToSdlColor so that they can be compared with image bytes; alpha is
// dropped.
Rgb Bytes(Color color) {
  const SDL_Color c = ToSdlColor(color);
  return {c.r, c.g, c.b};
}
// The colour checks are loose enough for rounding but still reject a half blend: red under
// half-transparent black is about (128, 0, 0) and does not count as red.
bool IsRedish(Rgb p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool IsGreenish(Rgb p) { return p.g > 180 && p.r < 80 && p.b < 80; }
// The dim, antialiased rim of white letters can fall below 200, so ink measured with this may be
// slightly smaller than the glyphs.
bool IsWhitish(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }
// The tolerance applies to each channel separately: with the default of 3, a grey of 131 passes
// for 128 and 132 does not.
bool IsNear(Rgb p, Rgb q, int tolerance = 3) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}
// Taken from the renderer's own constant, so the tests follow if the background colour changes.
const Rgb kBackground = Bytes(SdlRenderer::kBackground);

/// A scene with a canvas, its platform and an assets folder of its own.
class Stage {
 public:
  // Members are initialised in the order of their declaration, not of this list. The log and the
  // resources must exist before MakePlatform takes their addresses, and the scene before the
  // canvas object is created in it.
  explicit Stage(const fs::path& folder, Screen screen = kScreen)
      : folder_(folder),
        resources(folder / "assets", &log),
        platform(MakePlatform(log, resources)),
        scene(platform, screen),
        canvas(scene.CreateObject("canvas")) {
    log.SetEchoToStderr(false);
    // Needed by LinesContaining, which counts in the captured lines. A Stage has a log of its own,
    // so counts do not mix between cases.
    log.StartCapture();
    canvas.AddComponent<Canvas>();
  }

  // Position and size are in world units of 40.6 pixels. Without a parent the object stands by
  // itself in the scene; with one, the position is relative to that parent.
  GameObject& AddSprite(Vec3 at, Vec2 size, Color color, Sprite::Shape shape = Sprite::Shape::Square,
                        GameObject* parent = nullptr) {
    GameObject& object = scene.CreateObject("sprite", parent);
    object.SetLocalPosition(at);
    auto& sprite = object.AddComponent<Sprite>();
    sprite.shape = shape;
    sprite.size = size;
    sprite.color = color;
    return object;
  }
  // Without a parent the widget goes on the stage's own canvas, unlike a sprite, which needs none.
  // To draw on a second canvas, pass that canvas object as the parent.
  GameObject& AddWidget(const RectTransform& rect, GameObject* parent = nullptr) {
    GameObject& object = scene.CreateObject("widget", parent != nullptr ? parent : &canvas);
    object.rect = rect;
    return object;
  }
  Image& AddImage(const RectTransform& rect, Color color, GameObject* parent = nullptr) {
    auto& image = AddWidget(rect, parent).AddComponent<Image>();
    image.color = color;
    return image;
  }
  Text& AddText(const RectTransform& rect, const std::string& words, float fontSize) {
    auto& text = AddWidget(rect).AddComponent<Text>();
    text.text = words;
    text.fontSize = fontSize;
    return text;
  }

  /// Writes the screenshot and reads it back; fails the test if either step fails.
  Shot Shoot(int width = kScreen.width, int height = kScreen.height, const std::string& name = "shot.png") {
    // A name of its own matters when a test shoots several times: if a write failed, an older
    // picture under the same name would be read instead. The checks here do not stop the caller,
    // so tests assert Loaded() before they look at pixels.
    const std::string path = (folder_ / name).string();
    EXPECT_TRUE(WriteScreenshot(scene, resources, log, path, width, height));
    Shot shot(path);
    EXPECT_TRUE(shot.Loaded()) << path;
    return shot;
  }
  int LinesContaining(const std::string& text) const {
    // Kept in a local so that begin() and end() belong to the same container. An entry counts
    // once, however often the text occurs in it.
    const auto lines = log.Captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const Log::Entry& e) { return e.text.find(text) != std::string::npos; }));
  }

  const fs::path folder_;  // first: the resources are made from it
  // Declared before the members that hold its address, so it is also destroyed after them.
  Log log;
  Resources resources;
  Platform platform;
  Scene scene;
  GameObject& canvas;

 private:
  // Static because it runs while the Stage is still being built. The bundle can be returned by
  // value since it just points at the log and resources, which the Stage keeps.
  static Platform MakePlatform(Log& log, Resources& resources) {
    Platform bundle;
    bundle.log = &log;
    bundle.resources = &resources;
    return bundle;
  }
};

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    folder = fs::temp_directory_path() /
             ("pelloquay-sdl-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    // create_directories makes the test's folder along with the assets folder inside it.
    fs::create_directories(folder / "assets");
    stage = std::make_unique<Stage>(folder);
  }
  void TearDown() override {
    // The stage goes before the folder its resources were made from. The error_code form of
    // remove_all reports a failure through its argument, so a file that cannot be deleted does not
    // throw out of the teardown.
    stage.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  fs::path folder;
  std::unique_ptr<Stage> stage;
};

TEST_F(RendererTest, TheFieldSpriteAndAWhiteTextShowOverTheDarkBackground) {
  stage->AddSprite({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f}, Color{1.0f, 0.0f, 0.0f, 1.0f});
  stage->AddText(RectTransform::At(0, 60, 1125, 240), "Pelloquay 123", 120);  // pixels 20..100 down

  const Shot shot = stage->Shoot();
  ASSERT_TRUE(shot.Loaded());
  EXPECT_EQ(shot.Width(), kScreen.width);
  EXPECT_EQ(shot.Height(), kScreen.height);

  EXPECT_TRUE(IsRedish(shot.At(kCentreX, kCentreY)));
  EXPECT_TRUE(IsNear(shot.At(30, 700), kBackground));
  // Half the square is 40.6 pixels, so 60 below the centre is clear of it.
  EXPECT_TRUE(IsNear(shot.At(kCentreX, kCentreY + 60), kBackground)) << "the square is 2 units, 81 pixels, wide";

  // The search stops at row 300, above the square's top edge at about row 365.
  const SDL_Rect text = shot.Extent({0, 0, kScreen.width, 300}, IsWhitish);
  EXPECT_GT(text.w, 150) << "a line of text across the middle";
  EXPECT_GE(text.y, 20);
  EXPECT_LE(text.y + text.h, 100);
  EXPECT_NEAR(text.x + text.w / 2, kCentreX, 4) << "centred by default";
}

TEST_F(RendererTest, AHalfTransparentBlackImageDarkensTheFieldUnderIt) {
  stage->AddSprite({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f}, Color{1.0f, 0.0f, 0.0f, 1.0f});
  stage->AddImage(RectTransform::Stretch(), Color{0.0f, 0.0f, 0.0f, 0.5f});

  const Shot shot = stage->Shoot();
  ASSERT_TRUE(shot.Loaded());
  const Rgb centre = shot.At(kCentreX, kCentreY);
  // Half of the red's 255 is left. The bare field gets the same halving below, which shows that
  // the image covers more than the sprite.
  EXPECT_NEAR(centre.r, 128, 4);
  EXPECT_LT(centre.g, 10);
  const Rgb field = shot.At(30, 700);
  EXPECT_NEAR(field.r, kBackground.r / 2, 2);
  EXPECT_NEAR(field.b, kBackground.b / 2, 2);
}

TEST_F(RendererTest, AnImagesAlphaScaleStrengthensItsAlphaUpToOpaque) {
  struct Case {
    float alpha;
    float scale;
    int red;  ///< what is left of the red sprite under the black image
  };
  // The alpha that counts is alpha x scale, at most 1, and the red left is 255 x (1 - that). So
  // 0.25 x 2 = 0.5 leaves 128, 0.8 x 2 = 1.6 is cut to 1 and leaves 0, and a scale of 0 leaves the
  // full 255.
  const std::vector<Case> cases{{0.5f, 1.0f, 128}, {0.25f, 2.0f, 128}, {0.8f, 2.0f, 0}, {0.5f, 0.0f, 255}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::to_string(cases[i].alpha) + " x " + std::to_string(cases[i].scale));
    // A fresh scene per case, or the black images would pile up and darken the sprite further with
    // each one.
    Stage scenario(folder);
    scenario.AddSprite({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f}, Color{1.0f, 0.0f, 0.0f, 1.0f});
    scenario.AddImage(RectTransform::Stretch(), Color{0.0f, 0.0f, 0.0f, cases[i].alpha}).alphaScale = cases[i].scale;

    const Shot shot = scenario.Shoot(kScreen.width, kScreen.height, "scale" + std::to_string(i) + ".png");
    ASSERT_TRUE(shot.Loaded());
    EXPECT_NEAR(shot.At(kCentreX, kCentreY).r, cases[i].red, 4);
  }
}

TEST_F(RendererTest, EveryCanvasIsDrawnALaterOneOverAnEarlierOne) {
  // The stage's own canvas is red all over; a second one paints the left half green.
  stage->AddImage(RectTransform::Stretch(), {1, 0, 0, 1});
  GameObject& overlay = stage->scene.CreateObject("overlay_canvas");
  overlay.AddComponent<Canvas>();
  // 562 of the canvas's 1125 units is 187 pixels, and 2436 units is the full 812 pixel height.
  // Pixel 90 is therefore on the green half and pixel 280 beyond it.
  stage->AddImage(RectTransform::At(0, 0, 562, 2436), {0, 1, 0, 1}, &overlay);

  const Shot shot = stage->Shoot();
  ASSERT_TRUE(shot.Loaded());
  EXPECT_TRUE(IsGreenish(shot.At(90, kCentreY))) << "the second canvas shows over the first";
  EXPECT_TRUE(IsRedish(shot.At(280, kCentreY))) << "the first canvas shows where the second is empty";
}

TEST_F(RendererTest, ASpriteTurnsByItsObjectsRotationPlusItsOwn) {
  struct Case {
    const char* name;
    float objectDegrees;
    float spriteDegrees;
    bool diamond;
  };
  const std::vector<Case> cases{{"unturned", 0.0f, 0.0f, false},
                                {"the sprite turned", 0.0f, 45.0f, true},
                                {"the object turned", 45.0f, 0.0f, true},
                                {"the two cancelling", 45.0f, -45.0f, false}};
  // A square of 2 units (81 pixels): its corner region at (0.8, 0.8) units is inside only while
  // it is upright, and the point 1.25 units out along an axis only once it stands on a corner.
  const int corner = 32;
  // 0.8 and 1.25 units are about 32 and 51 pixels. Upright, the square reaches 1 unit along an
  // axis, so the tip is outside. On its corner it reaches 1.41 units along an axis, so the tip is
  // inside, but (0.8, 0.8) is out because 0.8 + 0.8 = 1.6 is more than 1.41.
  const int tip = 51;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Stage scenario(folder);
    GameObject& object = scenario.AddSprite({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f}, {0, 1, 0, 1});
    object.localRotation = cases[i].objectDegrees;
    // With 45 on the object and -45 here the square must end upright, which holds only if both
    // angles turn the same way and are added.
    object.GetComponent<Sprite>()->rotation = cases[i].spriteDegrees;

    const Shot shot = scenario.Shoot(kScreen.width, kScreen.height, "turn" + std::to_string(i) + ".png");
    ASSERT_TRUE(shot.Loaded());
    EXPECT_TRUE(IsGreenish(shot.At(kCentreX, kCentreY)));
    EXPECT_EQ(IsGreenish(shot.At(kCentreX + corner, kCentreY - corner)), !cases[i].diamond) << "corner";
    EXPECT_EQ(IsGreenish(shot.At(kCentreX + tip, kCentreY)), cases[i].diamond) << "tip";
  }
}

TEST_F(RendererTest, AnEdgeTintsABandInsideTheShapesOutline) {
  // A white shape of 2 units (81 pixels) with a half-unit (20 pixel) edge at half strength.
  for (const Sprite::Shape shape : {Sprite::Shape::Square, Sprite::Shape::Circle}) {
    SCOPED_TRACE(shape == Sprite::Shape::Square ? "square" : "circle");
    Stage scenario(folder);
    auto& sprite = *scenario.AddSprite({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f}, Color::White(), shape).GetComponent<Sprite>();
    // Black at half strength over white gives 128, the grey expected in the band.
    sprite.edgeColor = Color::Black().WithAlpha(0.5f);
    sprite.edgeWidth = 0.5f;

    const Shot shot =
        scenario.Shoot(kScreen.width, kScreen.height, shape == Sprite::Shape::Square ? "square.png" : "circle.png");
    ASSERT_TRUE(shot.Loaded());
    EXPECT_TRUE(IsNear(shot.At(kCentreX, kCentreY), {255, 255, 255})) << "the middle keeps its colour";
    // Along an axis the square and the circle both end 40.6 pixels out, so the same sample points
    // suit both. The band takes the outer 20 of those pixels: 30 falls in it and 45 is past the
    // outline.
    EXPECT_TRUE(IsNear(shot.At(kCentreX + 30, kCentreY), {128, 128, 128})) << "in the band";
    EXPECT_TRUE(IsNear(shot.At(kCentreX, kCentreY - 30), {128, 128, 128})) << "in the band";
    EXPECT_TRUE(IsNear(shot.At(kCentreX + 45, kCentreY), kBackground)) << "outside the shape";
  }
}

TEST_F(RendererTest, InactiveObjectsAndWhatTheyHoldAreNotDrawn) {
  // Whatever a case builds in this colour would cover the centre of the screen, so finding the
  // background there means it was not drawn.
  const Color green{0.0f, 1.0f, 0.0f, 1.0f};
  struct Case {
    const char* name;
    std::function<void(Stage&)> build;
  };
  const std::vector<Case> cases{
      {"an inactive sprite",
       [&](Stage& s) {
         s.AddSprite({}, {2, 2}, green).SetActive(false);
       }},
      {"a sprite under an inactive parent",
       [&](Stage& s) {
         GameObject& parent = s.scene.CreateObject("parent");
         // The child itself stays active; its parent's state alone has to hide it.
         parent.SetActive(false);
         s.AddSprite({}, {2, 2}, green, Sprite::Shape::Circle, &parent);
       }},
      {"a disabled sprite",
       [&](Stage& s) {
         // Here the object stays active and just the component is switched off, a separate reason
         // not to draw.
         s.AddSprite({}, {2, 2}, green).GetComponent<Sprite>()->enabled = false;
       }},
      {"an inactive image", [&](Stage& s) { s.AddImage(RectTransform::Stretch(), green).Owner().SetActive(false); }},
      {"an image under an inactive panel",
       [&](Stage& s) {
         GameObject& panel = s.AddWidget(RectTransform::Stretch());
         panel.SetActive(false);
         s.AddImage(RectTransform::Stretch(), green, &panel);
       }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Stage scenario(folder);
    cases[i].build(scenario);
    const Shot shot = scenario.Shoot(kScreen.width, kScreen.height, "case" + std::to_string(i) + ".png");
    ASSERT_TRUE(shot.Loaded());
    EXPECT_TRUE(IsNear(shot.At(kCentreX, kCentreY), kBackground));
  }
}

TEST_F(RendererTest, WorldSpritesAreDrawnByOrderThenCreation) {
  const Color red{1.0f, 0.0f, 0.0f, 1.0f};
  const Color green{0.0f, 1.0f, 0.0f, 1.0f};
  // Left pair: the later sprite covers the earlier at equal order. Right pair: a higher order
  // covers a later sprite.
  stage->AddSprite({-2.0f, 0.0f, 0.0f}, {2, 2}, red);
  stage->AddSprite({-2.0f, 0.0f, 0.0f}, {2, 2}, green);
  // Created before the red one, so by creation order alone it would be covered; its raised order
  // has to win.
  stage->AddSprite({2.0f, 0.0f, 0.0f}, {2, 2}, green).GetComponent<Sprite>()->order = 1;
  stage->AddSprite({2.0f, 0.0f, 0.0f}, {2, 2}, red);

  const Shot shot = stage->Shoot();
  ASSERT_TRUE(shot.Loaded());
  // 2 units are 81 pixels, so these are the centres of the two pairs. Both must be green, for
  // different reasons: the later sprite on the left, the higher order on the right.
  EXPECT_TRUE(IsGreenish(shot.At(kCentreX - 81, kCentreY)));
  EXPECT_TRUE(IsGreenish(shot.At(kCentreX + 81, kCentreY)));
}

TEST_F(RendererTest, AParticleBurstShowsInItsColourAndFadesAsItRunsOut) {
  GameObject& object = stage->scene.CreateObject("burst");
  auto& burst = object.AddComponent<ParticleBurst>();
  burst.color = {0.0f, 1.0f, 0.0f, 1.0f};
  burst.count = 1;     // one particle: overlapping ones would add up their alpha
  burst.speed = 0.0f;  // it stays on the object, so one pixel shows the fade
  burst.lifetime = 1.0f;
  burst.particleSize = 0.5f;

  // After 0.02 of the 1 second lifetime the particle should have lost about 2 percent of its
  // alpha, so green is still above 240.
  stage->scene.RunFrame(0.02f);
  const Shot fresh = stage->Shoot(kScreen.width, kScreen.height, "fresh.png");
  ASSERT_TRUE(fresh.Loaded());
  EXPECT_GT(fresh.At(kCentreX, kCentreY).g, 240);

  while (burst.Remaining() > 0.5f) stage->scene.RunFrame(0.02f);
  const Shot half = stage->Shoot(kScreen.width, kScreen.height, "half.png");
  ASSERT_TRUE(half.Loaded());
  // At half the lifetime the colour is midway between full green and the background. The loop may
  // overshoot by up to one step of 0.02, which shifts green by at most about 5, hence the
  // tolerance of 6.
  EXPECT_NEAR(half.At(kCentreX, kCentreY).g, (255 + kBackground.g) / 2, 6);
}

TEST_F(RendererTest, AListClipsTheRowsOutsideItsRect) {
  // The list spans canvas 900..1500 (pixels 300..500); rows of 400 units (133 pixels) are stacked
  // from its top: the second crosses its bottom edge, the third lies wholly below it.
  GameObject& list = stage->AddWidget(RectTransform::At(0, 900, 1125, 600));
  auto& layout = list.AddComponent<ListLayout>();
  // With no gaps the rows can be worked out: pixels 300..433, 433..566 and 566..700.
  layout.spacing = 0.0f;
  layout.padding = 0.0f;
  // The rows share one rect at (0, 0); the list's layout is what stacks them.
  for (int row = 0; row < 3; ++row) stage->AddImage(RectTransform::At(0, 0, 1125, 400), {0, 1, 0, 1}, &list);
  // Drawn after the list: the clip must be lifted again for what follows.
  stage->AddImage(RectTransform::At(0, 2100, 1125, 150), {1, 0, 0, 1});

  const Shot shot = stage->Shoot();
  ASSERT_TRUE(shot.Loaded());
  EXPECT_TRUE(IsGreenish(shot.At(kCentreX, 320))) << "first row";
  EXPECT_TRUE(IsGreenish(shot.At(kCentreX, 490))) << "second row, inside the list";
  EXPECT_TRUE(IsNear(shot.At(kCentreX, 510), kBackground)) << "second row, below the list";
  EXPECT_TRUE(IsNear(shot.At(kCentreX, 650), kBackground)) << "third row";
  // The widget covers pixels 700..750, outside the list's 300..500, so a clip left in force would
  // hide it.
  EXPECT_TRUE(IsRedish(shot.At(kCentreX, 725))) << "a widget after the list";
}

TEST_F(RendererTest, APictureSpriteShowsItsImageAndAMissingOneIsACircleReportedOnce) {
  // The stage already exists at this point, so the picture is found only if the resources look in
  // the folder when it is asked for, not when they are made.
  fs::create_directories(folder / "assets" / "Balls");
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(green, nullptr);
  SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
  // IMG_SavePNG returns 0 on success. The sprite names the picture as "Balls/green", without the
  // assets folder or the ending.
  ASSERT_EQ(IMG_SavePNG(green, (folder / "assets" / "Balls" / "green.png").string().c_str()), 0);
  SDL_FreeSurface(green);

  stage->AddSprite({-3.0f, 0.0f, 0.0f}, {2, 2}, Color::White(), Sprite::Shape::Picture)
      .GetComponent<Sprite>()
      ->picture = "Balls/green";
  stage->AddSprite({3.0f, 0.0f, 0.0f}, {3, 3}, {1, 0, 0, 1}, Sprite::Shape::Picture).GetComponent<Sprite>()->picture =
      "Balls/missing";

  const Shot shot = stage->Shoot();
  ASSERT_TRUE(shot.Loaded());
  EXPECT_TRUE(IsGreenish(shot.At(kCentreX - 122, kCentreY)));
  // The missing picture's stand-in is round: its square's corner stays background.
  const int missingX = kCentreX + 122;
  EXPECT_TRUE(IsRedish(shot.At(missingX, kCentreY)));
  // The circle's radius is 1.5 units, about 61 pixels. A point 52 across and 52 up is 73 pixels
  // from the centre: outside the circle, but inside the square that would surround it.
  EXPECT_TRUE(IsNear(shot.At(missingX + 52, kCentreY - 52), kBackground));

  // Frames after the first find the picture missing without a word.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kScreen.width, kScreen.height, 32, SDL_PIXELFORMAT_RGB888);
  // A software renderer draws into the surface in memory, so no window is needed. Unlike Shoot,
  // this lets one renderer draw several frames.
  SDL_Renderer* software = SDL_CreateSoftwareRenderer(frame);
  ASSERT_NE(software, nullptr);
  {
    // The inner block ends this renderer's life before the SDL renderer it draws with is
    // destroyed.
    SdlRenderer renderer(software, stage->resources, stage->log);
    for (int i = 0; i < 3; ++i) renderer.Draw(stage->scene, {0, 0, kScreen.width, kScreen.height});
  }
  // Destroyed before the surface it draws into.
  SDL_DestroyRenderer(software);
  SDL_FreeSurface(frame);
  // One report per frame would have made 4: one from the screenshot and three from the frames
  // here. Both drew with the same resources and log, so a new renderer reports the picture afresh.
  EXPECT_EQ(stage->LinesContaining("Balls/missing"), 2) << "once by the screenshot, once by the renderer's frames";
  EXPECT_EQ(stage->LinesContaining("Balls/green"), 0);
}

TEST_F(RendererTest, ASliderFillsItsFractionOverItsBackground) {
  auto& slider = stage->AddWidget(RectTransform::At(100, 300, 925, 90)).AddComponent<Slider>();  // x 33..342
  // A value of 1 out of 4 fills a quarter of the bar.
  slider.maxValue = 4.0f;
  slider.value = 1.0f;
  slider.background = {0, 0, 1, 1};
  slider.fill = {1, 0, 0, 1};

  const Shot shot = stage->Shoot();
  ASSERT_TRUE(shot.Loaded());
  // The bar is 308 pixels wide from x = 33. The samples at a tenth (x = 63) and at three quarters
  // (x = 264) lie well to either side of where the fill ends, and y = 115 is the middle of its
  // rows 100..130.
  EXPECT_TRUE(IsRedish(shot.At(33 + 308 / 10, 115)));
  EXPECT_TRUE(IsNear(shot.At(33 + 308 * 3 / 4, 115), {0, 0, 255}));
  EXPECT_TRUE(IsNear(shot.At(33 + 308 / 10, 140), kBackground)) << "below the bar";
}

// The gem buttons lie over the field, where balls fly: a switched-off one must not show them.
TEST_F(RendererTest, ADimmedButtonIsAsSolidAsItWasNothingBehindItShowsThrough) {
  // Drawn first so that it lies behind the white button and would tint it if dimming worked by
  // making the button see-through.
  stage->AddImage(RectTransform::At(0, 300, 1125, 300), Color{1.0f, 0.0f, 0.0f, 1.0f});
  stage->AddImage(RectTransform::At(300, 300, 500, 300), Color::White()).Owner().AddComponent<Button>().interactable =
      false;

  const Shot shot = stage->Shoot();
  ASSERT_TRUE(shot.Loaded());
  const Rgb dimmed = shot.At(180, 150);
  EXPECT_LT(dimmed.r, 200) << "dimmed";
  // A solid dimmed white is grey, with its three channels equal. At half alpha over the red it
  // would be about (255, 128, 128), and red would stand out.
  EXPECT_NEAR(dimmed.r, dimmed.g, 2) << "the red behind it shows through";
  EXPECT_NEAR(dimmed.g, dimmed.b, 2);
}

TEST_F(RendererTest, ANonInteractableButtonsImageIsDimmedAndCornersAreRounded) {
  stage->AddImage(RectTransform::At(0, 300, 500, 300), Color::White()).Owner().AddComponent<Button>().interactable =
      true;
  stage->AddImage(RectTransform::At(600, 300, 500, 300), Color::White()).Owner().AddComponent<Button>().interactable =
      false;
  stage->AddImage(RectTransform::At(0, 900, 600, 300), Color::White()).cornerRadius = 90.0f;  // 30 pixels

  const Shot shot = stage->Shoot();
  ASSERT_TRUE(shot.Loaded());
  EXPECT_TRUE(IsNear(shot.At(80, 150), {255, 255, 255}));
  const Rgb dimmed = shot.At(280, 150);
  EXPECT_LT(dimmed.r, 200) << "dimmed";
  // The margin of 40 tells a dimmed button from one that is not drawn at all, which would leave
  // the plain background here.
  EXPECT_GT(dimmed.r, kBackground.r + 40) << "but still drawn";

  EXPECT_TRUE(IsNear(shot.At(100, 350), {255, 255, 255}));
  // The corner's arc has its centre 30 pixels in and 30 down, at (30, 330). Pixel (1, 301) is 41
  // away from it, more than the radius of 30, so it belongs to the background.
  EXPECT_TRUE(IsNear(shot.At(1, 301), kBackground)) << "the rounded corner leaves its corner pixel";
}

TEST_F(RendererTest, TextIsAlignedInsideItsRect) {
  struct Case {
    TextAlign align;
    std::function<void(const SDL_Rect&)> check;
  };
  const std::vector<Case> cases{
      {TextAlign::Left, [](const SDL_Rect& ink) { EXPECT_LT(ink.x, 40 + 8); }},
      {TextAlign::Center, [](const SDL_Rect& ink) { EXPECT_NEAR(ink.x + ink.w / 2, kCentreX, 4); }},
      {TextAlign::Right, [](const SDL_Rect& ink) { EXPECT_GT(ink.x + ink.w, 335 - 8); }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(cases[i].align));
    Stage scenario(folder);
    // The rect's middle is (40 + 335) / 2 = 187, the same as kCentreX, which is why the centred
    // case can compare with the screen's centre.
    scenario.AddText(RectTransform::At(120, 300, 885, 150), "Abc", 90).align = cases[i].align;  // x 40..335

    const Shot shot = scenario.Shoot(kScreen.width, kScreen.height, "align" + std::to_string(i) + ".png");
    ASSERT_TRUE(shot.Loaded());
    // The text's rect covers rows 100..150; the search takes 20 more above and below, so ink that
    // spills a little is still measured.
    const SDL_Rect ink = shot.Extent({0, 80, kScreen.width, 90}, IsWhitish);
    // Guards the checks below, which would mean nothing if no text had been drawn: an empty extent
    // at x = 0 would pass as left-aligned.
    ASSERT_GT(ink.w, 10);
    EXPECT_GE(ink.x, 40);
    // One pixel beyond the rect's edge at 335 is allowed for rounding.
    EXPECT_LE(ink.x + ink.w, 336);
    cases[i].check(ink);
  }
}

TEST_F(RendererTest, AWideTextStaysInsideItsRectShrunkOnOneLineOrWrappedOnSeveral) {
  const std::string words = "A rather long line of text that would overflow";
  struct Case {
    bool wrap;
    int minHeight;
    int maxHeight;
  };
  // At 100 units (33 pixels) a line's ink is under 33 pixels tall; wrapped, several lines stack.
  const std::vector<Case> cases{{false, 1, 33}, {true, 70, 600}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].wrap ? "wrapped" : "one line");
    Stage scenario(folder);
    // The rect is 175 pixels wide, too narrow for these words in one line at full size, so both
    // modes have to act.
    scenario.AddText(RectTransform::At(300, 300, 525, 1200), words, 100).wrap = cases[i].wrap;  // x 100..275

    const Shot shot = scenario.Shoot(kScreen.width, kScreen.height, "wide" + std::to_string(i) + ".png");
    ASSERT_TRUE(shot.Loaded());
    const SDL_Rect ink = shot.Extent({0, 0, kScreen.width, kScreen.height}, IsWhitish);
    ASSERT_GT(ink.w, 20);
    EXPECT_GE(ink.x, 100);
    EXPECT_LE(ink.x + ink.w, 276);
    EXPECT_GE(ink.h, cases[i].minHeight);
    EXPECT_LE(ink.h, cases[i].maxHeight);
  }
}

TEST_F(RendererTest, AFrameOfAnotherAspectIsLetterboxedInBlack) {
  stage->AddSprite({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f}, {1, 0, 0, 1});

  // The height is unchanged, so the game is drawn at its usual scale with bars of (600 - 375) / 2
  // = 112 pixels on either side, and its centre moves to about x = 299.
  const Shot shot = stage->Shoot(600, 812);  // the game's 375 pixels in the middle, from x = 112
  ASSERT_TRUE(shot.Loaded());
  // No tolerance here: the bars must be pure black, which keeps them distinct from the dark
  // background checked at x = 120.
  EXPECT_TRUE(IsNear(shot.At(50, 400), {0, 0, 0}, 0));
  EXPECT_TRUE(IsNear(shot.At(590, 400), {0, 0, 0}, 0));
  EXPECT_TRUE(IsNear(shot.At(120, 400), kBackground));
  EXPECT_TRUE(IsRedish(shot.At(300, 406)));
}

TEST_F(RendererTest, AScreenshotThatCannotBeWrittenReturnsFalseAndSaysWhy) {
  struct Case {
    const char* name;
    std::string path;
    int width;
    int height;
  };
  // A path that could be written, so the bad size is what makes these cases fail. Two cases share
  // it, and neither may leave a file there.
  const std::string good = (folder / "fine.png").string();
  const std::vector<Case> cases{
      {"a folder that does not exist", (folder / "no-such-folder" / "shot.png").string(), 375, 812},
      {"no width", good, 0, 812},
      {"a negative height", good, 375, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage scenario(folder);
    EXPECT_FALSE(WriteScreenshot(scenario.scene, scenario.resources, scenario.log, c.path, c.width, c.height));
    // The reason is logged once per failed call; the case's own Stage starts the count from zero.
    EXPECT_EQ(scenario.LinesContaining("Screenshot not written"), 1);
    // A failed call must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(c.path));
  }
}

}  // namespace
}  // namespace platform
