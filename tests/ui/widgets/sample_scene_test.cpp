/*
 * Loads the complete sample scene, brings its widgets into a known state, draws it and checks the
 * result on two screen sizes. Show does the loading, the set-up and the drawing and returns the
 * pixels, and it has to run before the layout is examined. The layout check then compares the
 * rectangles of the main blocks with the screen and with each other. On the upright phone a pixel
 * of the play button, a refused purchase and the finished coin count are checked too. The window
 * is shared by the tests, while each test has its own world.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/scene/scene_loader.h"
#include "framework/upgrade_profile.h"
#include "ui/widgets/button_cooldown.h"
#include "ui/widgets/coins_tweener.h"
#include "ui/widgets/generic_buy_button.h"
#include "ui/widgets/message_panel.h"
#include "ui/widgets/messages.h"
#include "ui/widgets/progress_bar.h"
#include "ui/widgets/tooltip.h"
#include "widgets_fixture.h"

namespace cf::test {
namespace {

/// The widgets' sample scene, drawn by the software renderer into a hidden window big enough for
/// a phone held upright and a small landscape screen. With CF_WIDGETS_SCREENSHOTS set to a
/// folder, each picture is also saved there as widgets_<width>x<height>.png.
struct SampleSceneTest : WidgetScene {
  static void SetUpTestSuite() {
    // Has to be set before the window is made, since SDL picks its video driver when it starts up.
    // The last argument replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Kept to the program's end: closing it would unload the driver.
    if (!window) window = new Window(WindowOptions{.width = 1280, .height = 1920, .hidden = true});
  }

  SampleSceneTest() {
    // Removes the fixture's own canvas, so that the search for a Canvas in Find comes upon the one
    // of the sample scene.
    world.Destroy(Ref<Object>(canvasObject));
    UseSceneFiles(world);
    RenderSystem::Of(engine).AttachDevice(window->Samples());
  }

  /// Loads the sample on a screen of `size`, puts every widget on show, draws it and reads it back.
  std::unique_ptr<Texture2D> Show(glm::ivec2 size) {
    // The size is set before the scene loads, so the interface is laid out for it from its first
    // frame.
    Screen::Of(engine).SetSize(size.x, size.y);
    world.LoadScene("samples/widgets");
    Frame();
    UpgradeProfile::Instance()->AddCoins(1251);  // from its unset -1
    // With 1250 coins the first two cards can be afforded and the third, at 2500, cannot. The
    // callbacks are empty because nothing is bought here.
    BuyButton("Explosion")->Display(BuyableItem{"Explosion", 800, {}});
    BuyButton("LavaFlow")->Display(BuyableItem{"Lava Flow", 1200, {}});
    BuyButton("Earthquake")->Display(BuyableItem{"Quake", 2500, {}});
    Find<ProgressBar>("Progress")->SetProgress(0.65f);
    Find<CoinsTweener>("TopBar/Coins")->StartTween(0, 1250);
    Find<ButtonCooldown>("Controls/Quake")->StartCooldown(2.4f);
    JumpingPanel::Instance()->DisplayMessage(Messages::LevelUp);
    PointerEventData touch;
    // Calls the handler directly, so the tooltip opens without a touch having to hit the icon on
    // either screen size.
    Find<TooltipDisplayer>("Shop/LavaFlow/Icon")->OnPointerDown(touch);
    // 45 frames, enough for the coin count of about half a second to reach its target.
    Run(0.75f);

    Frame();
    auto pixels = std::make_unique<Texture2D>(size.x, size.y);
    // With no render target selected, the read below takes the picture from the screen.
    Graphics::SetActiveTarget(nullptr);
    Graphics::ReadPixels(*pixels, {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, 0,
                         0);
    // The folder must exist already, because an ofstream creates no directories.
    if (const char* folder = std::getenv("CF_WIDGETS_SCREENSHOTS")) {
      const std::vector<uint8_t> png = pixels->EncodeToPNG();
      std::ofstream(std::string(folder) + "/widgets_" + std::to_string(size.x) + "x" +
                        std::to_string(size.y) + ".png",
                    std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    return pixels;
  }

  // Takes paths relative to the canvas's SafeArea. A wrong path is recorded as a failure naming it
  // and gives a null reference.
  template <class T>
  Ref<T> Find(const std::string& path) {
    Ref<SceneObject> canvas = world.FindObjectOfType<Canvas>()->OwnerRef();
    Ref<Transform> found = canvas->GetTransform().Find("SafeArea/" + path);
    EXPECT_TRUE(found) << path;
    return found ? found->Owner().GetComponent<T>() : nullptr;
  }
  Ref<GenericBuyButton> BuyButton(const std::string& card) {
    return Find<GenericBuyButton>("Shop/" + card + "/Buy");
  }
  /// A screen rectangle: left, bottom, right, top.
  glm::vec4 Bounds(const std::string& path) {
    const auto corners = Find<RectTransform>(path)->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  }

  void ExpectLaidOutOn(glm::ivec2 size) {
    // The blocks of the screen, the tooltip among them: each inside the screen, none over another.
    const char* blocks[] = {"TopBar", "Messages", "Progress", "Energy", "Shop", "Controls", "Hint"};
    std::vector<std::pair<std::string, glm::vec4>> placed;
    for (const char* block : blocks) placed.emplace_back(block, Bounds(block));
    // Looked up by type rather than by path. Show must have opened it first, as a tooltip is made
    // on the first touch.
    const auto tooltip = world.FindObjectOfType<Tooltip>()->GetComponent<RectTransform>();
    const auto corners = tooltip->GetWorldCorners();
    placed.emplace_back("Tooltip",
                        glm::vec4(corners[0].x, corners[0].y, corners[2].x, corners[2].y));
    for (size_t i = 0; i < placed.size(); ++i) {
      const glm::vec4 box = placed[i].second;
      EXPECT_GE(box.x, 0) << placed[i].first;
      EXPECT_GE(box.y, 0) << placed[i].first;
      EXPECT_LE(box.z, size.x) << placed[i].first;
      EXPECT_LE(box.w, size.y) << placed[i].first;
      // Starting after i compares each pair once: eight blocks make 28 pairs, of which one is
      // skipped.
      for (size_t j = i + 1; j < placed.size(); ++j) {
        const glm::vec4 other = placed[j].second;
        // Testing this one order is enough, because the tooltip is added last and so is always the
        // second of a pair.
        if (placed[i].first == "Shop" && placed[j].first == "Tooltip")
          continue;  // it points at a card
        // Blocks that merely touch count as apart: one ending at x 500 and another starting at 500
        // pass.
        const bool apart =
            box.z <= other.x || other.z <= box.x || box.w <= other.y || other.w <= box.y;
        EXPECT_TRUE(apart) << placed[i].first << " and " << placed[j].first << " overlap";
      }
    }
  }

  static inline Window* window = nullptr;
};

// A wide range around orange, to allow for shading: 255, 128, 26 passes, while a grey of 77, 77,
// 77 fails on red.
bool LooksLikeLava(Color32 pixel) {
  return pixel.r > 200 && pixel.g > 60 && pixel.g < 170 && pixel.b < 90;
}

TEST_F(SampleSceneTest, ShowsEveryWidgetOnAPhoneHeldUpright) {
  const glm::ivec2 size{1080, 1920};
  auto pixels = Show(size);
  ExpectLaidOutOn(size);
  const glm::vec4 play = Bounds("Controls/Play");
  // Samples 30 pixels in from the button's left edge, halfway up.
  const int x = static_cast<int>(play.x + 30), y = static_cast<int>((play.y + play.w) / 2);
  // Pixels lie row after row and y counts from the bottom, as in Bounds: x 60 and y 100 on this
  // screen are at 100 * 1080 + 60 = 108060.
  const Color32 middle = pixels->GetPixels32()[static_cast<size_t>(y * size.x + x)];
  EXPECT_TRUE(LooksLikeLava(middle))
      << int(middle.r) << " " << int(middle.g) << " " << int(middle.b);
  EXPECT_EQ(Find<GenericBuyButton>("Shop/Earthquake/Buy")->Button()->Interactable(), false);
  // The text of the finished count to 1250, in the shortened form for big numbers.
  EXPECT_EQ(Find<Text>("TopBar/Coins/Amount")->GetText(), "1.25K");
}

TEST_F(SampleSceneTest, FitsASmallLandscapeScreen) {
  const glm::ivec2 size{1280, 720};
  Show(size);
  ExpectLaidOutOn(size);
}

}  // namespace
}  // namespace cf::test
