// The resident scene with its screens over the first city, played through the pointer. With
// CF_SCREENS_SCREENSHOTS set to a folder, the drawn tests save every screen there as
// <screen>_<width>x<height>.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/game_start.h"
#include "app/settings.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/upgrade_profile.h"
#include "game/levels/level_manager.h"
#include "game/levels/volcano_profile_manager.h"
#include "game/volcano/volcano.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"
#include "support/temp_dir.h"
#include "ui/screens/biome_progression.h"
#include "ui/screens/game_over_ui.h"
#include "ui/widgets/anim_button.h"

namespace cf {
namespace {

// Paths start at a root object, and the tests append the names of children to them. The loading
// overlay is a root of its own, apart from the other screens, and the travel path names the popup
// inside its screen.
constexpr const char* kHome = "Screens/SafeArea/Flow/Home";
constexpr const char* kLoading = "Loading/SafeArea";
constexpr const char* kInGame = "Screens/SafeArea/Flow/InGame";
constexpr const char* kGameOver = "Screens/SafeArea/Flow/GameOver";
constexpr const char* kTravel = "Screens/SafeArea/Flow/Travel/Popup";
constexpr const char* kShopRows[] = {"Earthquake", "Explosion", "LavaFlow"};
// The hidden window in `Shoot` is as wide and as high as the largest of these, 1280 and 2340, so a
// larger size here needs a larger window there.
constexpr glm::ivec2 kSizes[] = {{540, 960}, {1080, 2340}, {768, 1024}, {1280, 720}};

// Each test plays the real scene without a window: frames are stepped by hand, and taps go through
// the pointer at the place where a button is laid out. An engine can be closed and opened again
// within one test, and both runs share the data folder.
class MainScene : public ::testing::Test {
 protected:
  void Open(glm::ivec2 size) {
    EngineOptions options;
    // The folder belongs to the fixture and not to the engine, so a second `Open` in the same test
    // finds what the first run saved.
    options.dataFolder = data.Path();
    const char* assets = std::getenv("CF_ASSETS");
    // Without the variable the path is relative, so the tests then have to run from the folder
    // that holds `assets`.
    options.assetsFolder = assets ? assets : "assets";
    if (const char* generated = std::getenv("CF_GENERATED_ASSETS"))
      options.generatedAssetsFolder = generated;
    // The fixed seed and the fixed clock keep random draws and times the same from run to run.
    options.seed = 5;
    options.wallClock = [] { return int64_t{1'767'000'000'000}; };
    options.echoLog = false;
    // The layout follows this size even though no window exists.
    options.device.screenWidth = size.x;
    options.device.screenHeight = size.y;
    engine.emplace(options);
    // Added before the first scene is loaded, so that errors during loading are caught too. The
    // list outlives an engine, which is why the tests that loop over sizes clear it or check it in
    // each round.
    engine->Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Error) errors.push_back(entry.message);
    });
    app::RegisterLibraries(*engine, Settings{});
    app::LoadFirstScene(*engine, "main");
  }
  // Counts 60 frames to the second. The added half rounds to the nearest frame, so 2.6 s gives 156
  // frames even if the product falls a hair below that.
  void StepSeconds(double seconds) { engine->StepFrames(static_cast<int>(seconds * 60 + 0.5)); }
  int State() { return GameFlow::Instance()->CurrentState()->id; }

  /// A screen rectangle: left, bottom, right, top.
  glm::vec4 Bounds(const std::string& path) {
    Ref<SceneObject> object = World::Of(*engine).Find(path);
    EXPECT_TRUE(object) << path;
    // A missing object has already failed the test above; the zero box lets the remaining checks
    // run instead of reading through a null reference.
    if (!object) return {};
    // Corners 0 and 2 are the lower left and the upper right, which is enough for a box that is
    // not rotated.
    const auto corners = object->GetComponent<RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  }
  void Tap(const std::string& path) {
    const glm::vec2 at = Middle(path);
    // Press and release go into separate frames, so the UI sees a press that begins and then ends.
    // The tap aims at a point, not at an object: whatever lies on top there takes it, as the
    // loading overlay does over Home's button. A tap uses up two frames.
    Input::Of(*engine).QueueDown(at);
    engine->StepFrames(1);
    Input::Of(*engine).QueueUp(at);
    engine->StepFrames(1);
  }
  /// Each block inside the screen and clear of the others.
  void ExpectLaidOut(const std::string& screen, const std::vector<const char*>& blocks,
                     glm::ivec2 size) {
    std::vector<glm::vec4> boxes;
    for (const char* block : blocks) boxes.push_back(Bounds(screen + "/" + block));
    for (size_t i = 0; i < boxes.size(); ++i) {
      const glm::vec4 box = boxes[i];
      const std::string where =
          std::string(blocks[i]) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
      EXPECT_GE(box.x, 0) << where;
      EXPECT_GE(box.y, 0) << where;
      EXPECT_LE(box.z, size.x) << where;
      EXPECT_LE(box.w, size.y) << where;
      // Starting at `i + 1` compares each pair once. Two boxes are clear when one ends before the
      // other begins on either axis, and touching edges count as clear: a box ending at x = 100
      // and one starting at 100 pass. The blocks have to be siblings, since a child would overlap
      // its parent.
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const glm::vec4 other = boxes[j];
        EXPECT_TRUE(box.z <= other.x || other.z <= box.x || box.w <= other.y || other.w <= box.y)
            << where << " overlaps " << blocks[j];
      }
    }
  }
  /// Draws the next frame, the only one drawn (the software renderer is slow), and reads it back.
  std::unique_ptr<Texture2D> Shoot(const std::string& name, glm::ivec2 size) {
    // SDL reads this when its video starts, so it has to be set before the window is made.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Kept to the program's end: closing it would unload the driver.
    if (!window) window = new Window(WindowOptions{.width = 1280, .height = 2340, .hidden = true});
    // The device is attached for one frame, and the pixels are read back before it is detached.
    // The frames stepped before and after cost no drawing.
    RenderSystem::Of(*engine).AttachDevice(window->Samples());
    engine->StepFrames(1);
    auto pixels = std::make_unique<Texture2D>(size.x, size.y);
    Graphics::SetActiveTarget(nullptr);
    Graphics::ReadPixels(*pixels, {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, 0,
                         0);
    RenderSystem::Of(*engine).DetachDevice();
    // The picture is encoded just when a folder is asked for. The stream reports nothing if it
    // cannot be opened, so a folder that does not exist yields no pictures and no failure.
    if (const char* folder = std::getenv("CF_SCREENS_SCREENSHOTS")) {
      const std::vector<uint8_t> png = pixels->EncodeToPNG();
      std::ofstream(std::string(folder) + "/" + name + "_" + std::to_string(size.x) + "x" +
                        std::to_string(size.y) + ".png",
                    std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    return pixels;
  }
  /// Past the loading overlay and Home's button, into play.
  void StartPlay(glm::ivec2 size) {
    Open(size);
    // By then the overlay no longer blocks touches; a tap at half a second would land on it and
    // leave the state at Home.
    StepSeconds(2.6);
    Tap(std::string(kHome) + "/Erupt/Button");
    StepSeconds(1);
    ASSERT_EQ(State(), GameStates::InGame);
  }
  /// Declares the city won, as the win detection does, and waits for the results' buttons.
  void WinAndShowResults() {
    // Nothing is destroyed on this path, so the results show 0 percent although the city counts as
    // won. The flag goes in before the trigger, so that it is set when the flow moves on.
    GameFlow::Instance()->SetBool(GameFlowParameters::HasWon, true);
    GameFlow::Instance()->SetTrigger(GameFlowParameters::OnContinue);
    StepSeconds(8.5);
    ASSERT_EQ(State(), GameStates::GameOver);
  }
  /// The results' new-city button, and the travel popup once it takes touches.
  void AskToTravel() {
    Tap(std::string(kGameOver) + "/Buttons/NewCity");
    // The wait covers the change of state and the popup's fade-in. The check on raycasts matters
    // to callers, which tap the popup's buttons next: until it blocks raycasts those taps would
    // have no effect.
    StepSeconds(1.2);
    ASSERT_EQ(State(), GameStates::Travel);
    ASSERT_TRUE(World::Of(*engine).Find(kTravel)->GetComponent<CanvasGroup>()->BlocksRaycasts());
  }
  /// An object by path, active or not.
  Ref<SceneObject> Object(const std::string& path) {
    // The part before the first slash names the root and the rest is looked up below it:
    // `Screens/SafeArea/Flow/Home` becomes `Screens` and `SafeArea/Flow/Home`. The path therefore
    // needs at least one slash. If nothing is found, the failure is recorded and the result is
    // null.
    const size_t slash = path.find('/');
    Ref<SceneObject> root = World::Of(*engine).Find(path.substr(0, slash));
    Ref<Transform> found = root ? root->GetTransform().Find(path.substr(slash + 1)) : nullptr;
    Ref<SceneObject> object = found ? Ref<SceneObject>(found->Owner()) : nullptr;
    EXPECT_TRUE(object) << path;
    return object;
  }
  std::string TextOf(const std::string& path) {
    return Object(path)->GetComponent<Text>()->GetText();
  }
  int Coins() { return UpgradeProfile::Instance()->Data().coins; }
  int SavedLevel() { return World::Of(*engine).FindObjectOfType<VolcanoProfileManager>()->Level(); }
  /// Every drawn rectangle below `screen` lies inside the screen.
  void ExpectDrawnInside(const std::string& screen, glm::ivec2 size) {
    Ref<SceneObject> root = Object(screen);
    // The `false` leaves out inactive objects, so hidden buttons are not measured.
    for (const Ref<Graphic>& graphic : root->GetComponentsInChildren<Graphic>(false)) {
      const std::string name = graphic->Owner().Name();
      // Shines sweep inside a mask; the results' dim covers whatever the screen is.
      if (name == "Shine" || name == "Dim" || graphic->Color().a <= 0) continue;
      const std::string path = graphic->Owner().Path();
      const glm::vec4 box = Bounds(path);
      const std::string where =
          path + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
      // Half a pixel of slack allows for fractions in the layout: on a screen 540 wide, a right
      // edge at 540.4 passes and one at 540.6 fails.
      EXPECT_TRUE(box.x >= -0.5f && box.y >= -0.5f && box.z <= size.x + 0.5f &&
                  box.w <= size.y + 0.5f)
          << where << " " << box.x << "," << box.y << " " << box.z << "," << box.w;
    }
  }

  // Turns a point into an index into rows laid end to end: (4, 4) in a picture 1080 wide is 4 ×
  // 1080 + 4 = 4324. Fractions are cut off and the index is not checked here, so the point has to
  // lie inside the picture.
  static Color32 At(const Texture2D& pixels, glm::vec2 at) {
    const size_t x = static_cast<size_t>(at.x), y = static_cast<size_t>(at.y);
    return pixels.GetPixels32()[y * static_cast<size_t>(pixels.Width()) + x];
  }
  glm::vec2 Middle(const std::string& path) {
    const glm::vec4 box = Bounds(path);
    return {(box.x + box.z) / 2, (box.y + box.w) / 2};
  }

  // Declared before the engine and so destroyed after it: the folder still exists while the engine
  // shuts down.
  test::TempDir data;
  std::optional<Engine> engine;
  std::vector<std::string> errors;
  // Shared by the tests of the run, so one window serves the pictures of all sizes.
  static inline Window* window = nullptr;
};

TEST_F(MainScene, HomeButtonStartsPlayOnceTheCityHasLoaded) {
  Open({540, 960});
  StepSeconds(0.5);
  Ref<CanvasGroup> overlay = World::Of(*engine).Find("Loading")->GetComponent<CanvasGroup>();
  EXPECT_TRUE(overlay->BlocksRaycasts());
  Tap(std::string(kHome) + "/Erupt/Button");
  StepSeconds(0.1);
  EXPECT_EQ(State(), GameStates::Home) << "the loading overlay takes the press";

  // With the half second and the tap before it this makes about 2.6 s since the start, the same
  // wait as in `StartPlay`.
  StepSeconds(2);
  EXPECT_FALSE(overlay->BlocksRaycasts());
  EXPECT_EQ(
      World::Of(*engine).Find(std::string(kHome) + "/City/Name")->GetComponent<Text>()->GetText(),
      "Emberton");
  EXPECT_TRUE(errors.empty()) << errors.front();
  Tap(std::string(kHome) + "/Erupt/Button");
  StepSeconds(0.1);
  EXPECT_EQ(State(), GameStates::InGame);
  // The state has already changed, but the old screen needs this time to fade before it is
  // transparent and lets touches through.
  StepSeconds(0.5);
  EXPECT_FALSE(World::Of(*engine).Find(kHome)->GetComponent<CanvasGroup>()->BlocksRaycasts());
  EXPECT_LT(World::Of(*engine).Find(kHome)->GetComponent<CanvasGroup>()->Alpha(), 0.01f)
      << "Home has played its outro";
}

TEST_F(MainScene, ScreensFitPhonesTabletsAndLandscape) {
  for (glm::ivec2 size : {glm::ivec2{540, 960}, glm::ivec2{1080, 2340}, glm::ivec2{768, 1024},
                          glm::ivec2{1280, 720}}) {
    errors.clear();
    Open(size);
    // Early enough that the overlay still stands; the three seconds further down take the test
    // past it to Home.
    StepSeconds(0.5);
    ExpectLaidOut(kLoading, {"Title", "Volcano", "Text"}, size);
    StepSeconds(3);
    ExpectLaidOut(kHome, {"Title", "City", "Erupt", "Hint"}, size);
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine.reset();
  }
}

TEST_F(MainScene, InPlayAndResultsFitEverySize) {
  for (glm::ivec2 size : kSizes) {
    errors.clear();
    StartPlay(size);
    // One call compares just the blocks it is given, so the levels of nesting are checked one
    // after another: the screen, the shop's rows, then the parts within a row.
    ExpectLaidOut(kInGame, {"Progress", "Coins", "Shop"}, size);
    ExpectLaidOut(std::string(kInGame) + "/Shop", {"Earthquake", "Explosion", "LavaFlow"}, size);
    for (const char* row : kShopRows)
      ExpectLaidOut(std::string(kInGame) + "/Shop/" + row, {"Icon", "Level", "Title", "Buy"}, size);
    ExpectLaidOut(std::string(kInGame) + "/Progress", {"Icon", "Bar", "Percent"}, size);
    ExpectDrawnInside(kInGame, size);

    WinAndShowResults();
    ExpectLaidOut(kGameOver, {"Title", "Card", "Buttons"}, size);
    ExpectLaidOut(
        std::string(kGameOver) + "/Card",
        {"City", "Caption", "Destruction", "Earned", "Extra", "Total", "NewCity", "Biome/Row"},
        size);
    ExpectLaidOut(std::string(kGameOver) + "/Buttons", {"NewCity", "Cancel"}, size);
    ExpectDrawnInside(kGameOver, size);

    // Asking does not save a level, so the next size starts in the same city although the data
    // folder is shared.
    AskToTravel();
    ExpectLaidOut(kTravel, {"Card"}, size);
    ExpectLaidOut(std::string(kTravel) + "/Card", {"Badge", "Title", "Buttons"}, size);
    ExpectLaidOut(std::string(kTravel) + "/Card/Buttons", {"Go", "Stay"}, size);
    ExpectDrawnInside(kTravel, size);
    // The longest name a city has still fits the title's box on two lines.
    Ref<Text> title = Object(std::string(kTravel) + "/Card/Title")->GetComponent<Text>();
    title->SetText("Travel to Saltmarsh Bay?");
    const glm::vec4 box = Bounds(std::string(kTravel) + "/Card/Title");
    // The title's box is 220 canvas units high, so its height in pixels over 220 is the size of a
    // unit: a box of 110 pixels gives 0.5, and a text of 200 units then needs 100 pixels and fits.
    // The 220 has to follow the scene if the box changes.
    const float scale = (box.w - box.y) / 220;  // canvas units to pixels
    EXPECT_LE(title->PreferredHeight() * scale, box.w - box.y + 0.5f) << size.x << "x" << size.y;
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine.reset();
  }
}

TEST_F(MainScene, DrawsTheLoadingOverlayAndHome) {
  for (glm::ivec2 size : {glm::ivec2{1080, 1920}, glm::ivec2{1280, 720}}) {
    Open(size);
    StepSeconds(0.6);
    const auto loading = Shoot("loading", size);
    // A point near the lower left corner, away from the title, the volcano and the text. The check
    // asks for a dark tone with blue on top and not for an exact colour.
    const Color32 night = At(*loading, {4, 4});
    EXPECT_TRUE(night.b > night.r && night.b > night.g && night.r < 60) << "the overlay's night";
    StepSeconds(3);
    const auto home = Shoot("home", size);
    // Left of the label, on the button's face.
    const glm::vec4 button = Bounds(std::string(kHome) + "/Erupt/Button");
    // Six percent in from the left edge and at half height. The bounds on the channels describe a
    // range of orange, which leaves room for shading.
    const Color32 lava =
        At(*home, {button.x + (button.z - button.x) * 0.06f, (button.y + button.w) / 2});
    EXPECT_TRUE(lava.r > 200 && lava.g > 60 && lava.g < 170 && lava.b < 90)
        << int(lava.r) << " " << int(lava.g) << " " << int(lava.b);
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine.reset();
  }
}

TEST_F(MainScene, ShopRowsSellEachBoostAtItsPrice) {
  StartPlay({540, 960});
  const std::string shop = std::string(kInGame) + "/Shop/";
  // Rows by ascending id, each at its first level's price; 100 coins buy only the lava flow.
  const struct {
    const char* row;
    const char* title;
    const char* price;
    bool affordable;
  } rows[] = {{"Earthquake", "Earthquake", "2K", false},
              {"Explosion", "Explosion", "300", false},
              {"LavaFlow", "Lava Flow", "100", true}};
  ASSERT_EQ(Coins(), 100);
  for (const auto& row : rows) {
    EXPECT_EQ(TextOf(shop + row.row + "/Title"), row.title);
    EXPECT_EQ(TextOf(shop + row.row + "/Level/Text"), "lv.1");
    EXPECT_EQ(
        TextOf(shop + row.row + "/Buy/Label"),
        std::string("BOOST\n\r") + row.price + (row.affordable ? "<sprite=0>" : "<sprite=1>"));
    EXPECT_EQ(Object(shop + row.row + "/Buy")->GetComponent<AnimButton>()->Interactable(),
              row.affordable);
  }

  // 300 is more than the 100 coins in the wallet, so neither the wallet nor the counter may
  // change.
  Tap(shop + "Explosion/Buy");
  StepSeconds(0.5);
  EXPECT_EQ(Coins(), 100) << "refused";
  EXPECT_EQ(TextOf(std::string(kInGame) + "/Coins/Count"), "100");

  // Costs exactly the 100 coins held, which shows that a price equal to the wallet is accepted.
  // The row then offers the next level at 700, and with 0 coins left its icon turns to the refused
  // one.
  Tap(shop + "LavaFlow/Buy");
  StepSeconds(1);
  Ref<game::Volcano> volcano =
      World::Of(*engine).FindObjectOfType<game::LevelManager>()->CurrentVolcano();
  EXPECT_EQ(volcano->BoostLavaCount(), 1);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(TextOf(std::string(kInGame) + "/Coins/Count"), "0") << "the counter ends on the wallet";
  EXPECT_EQ(TextOf(shop + "LavaFlow/Level/Text"), "lv.2");
  EXPECT_EQ(TextOf(shop + "LavaFlow/Buy/Label"), "BOOST\n\r700<sprite=1>");
  EXPECT_TRUE(Object(shop + "LavaFlow/Buy/Cooldown")->IsActiveSelf());
  // A second after the purchase the label reads 4; after 4.5 s more the cooldown has run out and
  // is hidden.
  EXPECT_EQ(TextOf(shop + "LavaFlow/Buy/Cooldown/Seconds"), "4");
  StepSeconds(4.5);
  EXPECT_FALSE(Object(shop + "LavaFlow/Buy/Cooldown")->IsActiveSelf());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MainScene, ResultsCountUpThenReplayStayOrTravelOnOnce) {
  StartPlay({540, 960});
  WinAndShowResults();
  const std::string card = std::string(kGameOver) + "/Card/";
  EXPECT_EQ(TextOf(card + "Destruction/Percent"), "0<size=50%>%</size>");
  EXPECT_EQ(TextOf(card + "City"), "Emberton");
  EXPECT_TRUE(Object(std::string(kGameOver) + "/Buttons/NewCity")->IsActiveSelf());
  EXPECT_TRUE(Object(std::string(kGameOver) + "/Buttons/Cancel")->IsActiveSelf());
  EXPECT_FALSE(Object(std::string(kGameOver) + "/Buttons/Claim")->IsActiveSelf());
  EXPECT_EQ(TextOf(std::string(kGameOver) + "/Buttons/Cancel/Label"), "REPLAY");
  EXPECT_GT(Object(card + "NewCity")->GetTransform().LocalScale().x, 0.99f);
  EXPECT_EQ(Object(card + "NewRecord")->GetTransform().LocalScale().x, 0)
      << "a new city wins over a record";

  // Replay: the same level again, from Home.
  Tap(std::string(kGameOver) + "/Buttons/Cancel");
  StepSeconds(3);
  EXPECT_EQ(State(), GameStates::Home);
  EXPECT_EQ(SavedLevel(), 0);

  // The second round starts from Home on the same level, because the replay saved nothing new.
  Tap(std::string(kHome) + "/Erupt/Button");
  StepSeconds(1);
  WinAndShowResults();
  // Two quick presses of the new-city button step the row on once and ask where to go; the saved
  // level waits for the answer.
  Tap(std::string(kGameOver) + "/Buttons/NewCity");
  AskToTravel();
  // The first city was won, so the step selects the second pictogram. A step taken twice would
  // have moved the selection past it.
  EXPECT_EQ(World::Of(*engine)
                .Find(card + "Biome/Row/Cities/City 2")
                ->GetComponent<ProgressionStepPictoUi>()
                ->CurrentState(),
            ProgressionStepPictoUi::PICT_STATE::UNLOCKED_SELECTED);
  EXPECT_EQ(SavedLevel(), 0);
  Ref<game::LevelManager> levels = World::Of(*engine).FindObjectOfType<game::LevelManager>();
  // The name is kept now, because the later checks compare it with the popup's title, the current
  // city and Home's label after the travel. It has to stay the same through the stay and the
  // replay in between.
  const std::string next = levels->NextLevel()->cityName;
  EXPECT_NE(next, "Emberton");
  EXPECT_EQ(TextOf(std::string(kTravel) + "/Card/Title"), "Travel to " + next + "?");

  // Staying: Home on the same city.
  Tap(std::string(kTravel) + "/Card/Buttons/Stay");
  StepSeconds(3);
  EXPECT_EQ(State(), GameStates::Home);
  EXPECT_EQ(SavedLevel(), 0);
  EXPECT_EQ(levels->CurrentLevel()->cityName, "Emberton");

  // Travelling, pressed twice: one city on, the one the popup named.
  Tap(std::string(kHome) + "/Erupt/Button");
  StepSeconds(1);
  WinAndShowResults();
  AskToTravel();
  // The two taps are two frames apart, well within the popup's fade. A second press that counted
  // would save level 2.
  Tap(std::string(kTravel) + "/Card/Buttons/Go");
  Tap(std::string(kTravel) + "/Card/Buttons/Go");
  StepSeconds(3);
  EXPECT_EQ(State(), GameStates::Home);
  EXPECT_EQ(SavedLevel(), 1);
  EXPECT_EQ(levels->CurrentLevel()->cityName, next);
  EXPECT_EQ(TextOf(std::string(kHome) + "/City/Name"), next);
  EXPECT_TRUE(errors.empty()) << errors.front();

  // Quit and come back: the game starts at the level reached.
  engine.reset();
  Open({540, 960});
  StepSeconds(2.6);
  EXPECT_EQ(SavedLevel(), 1);
}

TEST_F(MainScene, WithoutATravelTriggerTheResultsMoveOnThemselves) {
  StartPlay({540, 960});
  // Changes the loaded component just for this engine, and has to happen before the button is
  // pressed. With an empty trigger the button saves the next level by itself and goes Home, where
  // the popup would otherwise ask first.
  Object(kGameOver)->GetComponent<GameOverUI>()->nextCityTrigger.clear();
  WinAndShowResults();
  Tap(std::string(kGameOver) + "/Buttons/NewCity");
  StepSeconds(1.5);
  EXPECT_EQ(State(), GameStates::Home) << "no popup on the way";
  EXPECT_EQ(SavedLevel(), 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MainScene, DrawsPlayAndTheResults) {
  for (glm::ivec2 size : kSizes) {
    StartPlay(size);
    StepSeconds(0.5);
    const auto play = Shoot("in_play", size);
    // The lava flow's buy button wears its orange skin.
    const glm::vec4 buy = Bounds(std::string(kInGame) + "/Shop/LavaFlow/Buy");
    const Color32 lava = At(*play, {buy.x + (buy.z - buy.x) * 0.1f, (buy.y + buy.w) / 2});
    EXPECT_TRUE(lava.r > 200 && lava.g > 60 && lava.g < 170 && lava.b < 90)
        << int(lava.r) << " " << int(lava.g) << " " << int(lava.b);
    WinAndShowResults();
    const auto results = Shoot("results", size);
    // Kept for the last check of the round, which samples the same spot again once the popup lies
    // over it.
    const glm::vec4 card = Bounds(std::string(kGameOver) + "/Card");
    // Near its lower left corner, where nothing stands on the card.
    const Color32 cream =
        At(*results, {card.x + (card.z - card.x) * 0.06f, card.y + (card.w - card.y) * 0.06f});
    EXPECT_TRUE(cream.r > 230 && cream.g > 220 && cream.b > 190)
        << int(cream.r) << " " << int(cream.g) << " " << int(cream.b);
    AskToTravel();
    StepSeconds(0.5);
    const auto travel = Shoot("travel", size);
    // Left of its label, on the travel button's face; the results behind are dimmed.
    const glm::vec4 go = Bounds(std::string(kTravel) + "/Card/Buttons/Go");
    const Color32 face = At(*travel, {go.x + (go.z - go.x) * 0.08f, (go.y + go.w) / 2});
    EXPECT_TRUE(face.r > 200 && face.g > 60 && face.g < 170 && face.b < 90)
        << int(face.r) << " " << int(face.g) << " " << int(face.b);
    // The same point as the cream sample: its red was above 230 there and has to fall below 160
    // here, so the difference comes from the dimming and not from another part of the card.
    const Color32 dimmed =
        At(*travel, {card.x + (card.z - card.x) * 0.06f, card.y + (card.w - card.y) * 0.06f});
    EXPECT_LT(dimmed.r, 160) << "the popup's dim covers the results";
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine.reset();
  }
}

}  // namespace
}  // namespace cf
