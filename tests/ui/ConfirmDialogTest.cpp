/*
 * Tests the confirm dialog in a scene that holds only its widgets. Questions go in through Ask or
 * the static helpers, with actions made by Note that write a name into `done`, so that list tells
 * which actions ran and in what order. The cases cover replacing, confirming and cancelling a
 * question, asking again from inside an action, and which gem spends are asked about at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "ui/ConfirmDialog.h"

namespace {

/// The dialog's own rules, on a bare scene with its widgets and nothing else.
class ConfirmDialogTest : public ::testing::Test {
 protected:
  platform::Log log;
  platform::Platform platform{.log = &log};
  platform::Scene scene{platform};
  ConfirmDialog* dialog = nullptr;
  std::vector<std::string> done;

  void SetUp() override {
    log.SetEchoToStderr(false);
    scene.BeginLoad();
    platform::GameObject& host = scene.CreateObject("host");
    dialog = &host.AddComponent<ConfirmDialog>();
    dialog->shade = &scene.CreateObject("shade", &host);
    dialog->title = &scene.CreateObject("title", dialog->shade).AddComponent<platform::Text>();
    dialog->detail = &scene.CreateObject("detail", dialog->shade).AddComponent<platform::Text>();
    dialog->confirmCaption = &scene.CreateObject("confirm", dialog->shade).AddComponent<platform::Text>();
    // The shade starts hidden, so each test begins with no question on screen.
    dialog->shade->SetActive(false);
    scene.EndLoad();
    scene.RunFrame(0.0f);
  }
  std::function<void()> Note(const std::string& what) {
    // `what` is captured by value because the action runs long after Note has returned.
    return [this, what] { done.push_back(what); };
  }
};

TEST_F(ConfirmDialogTest, OnlyTheOpenQuestionsActionRunsAndOnlyOnConfirm) {
  dialog->Ask({"First?", "", "Go"}, Note("first"));
  EXPECT_TRUE(dialog->Showing());
  EXPECT_EQ(dialog->title->text, "First?");
  EXPECT_EQ(dialog->confirmCaption->text, "Go");

  // A new question replaces the open one, whose action is dropped.
  dialog->Ask({"Second?", "", "Go"}, Note("second"));
  dialog->Confirm();
  EXPECT_FALSE(dialog->Showing());
  // The second confirm must find no action left; were it kept, `done` would hold "second" twice.
  dialog->Confirm();
  EXPECT_EQ(done, std::vector<std::string>{"second"}) << "a confirm with nothing open does nothing";

  dialog->Ask({"Third?", "", "Go"}, Note("third"));
  // Press tells whether a listener took the key: the open dialog takes Escape, while the last
  // check of this test expects false for a digit once it is closed.
  EXPECT_TRUE(scene.keyboard().Press(platform::Key::Escape));
  EXPECT_FALSE(dialog->Showing());
  dialog->Confirm();
  EXPECT_EQ(done, std::vector<std::string>{"second"}) << "Esc cancelled it for good";
  EXPECT_FALSE(scene.keyboard().Press(platform::Key::Digit1)) << "with no question open, keys pass on";
}

TEST_F(ConfirmDialogTest, AnActionMayAskTheNextQuestion) {
  // The inner Ask runs while the outer Confirm is still at work. Confirm therefore has to close
  // the outer question before it runs the action; closing afterwards would wipe out the inner one.
  dialog->Ask({"Outer?", "", "Go"}, [this] { dialog->Ask({"Inner?", "", "Go"}, Note("inner")); });
  dialog->Confirm();
  EXPECT_TRUE(dialog->Showing());
  EXPECT_EQ(dialog->title->text, "Inner?");
  dialog->Confirm();
  EXPECT_EQ(done, std::vector<std::string>{"inner"});
}

TEST(ConfirmDialogRules, WithoutTheDialogTheActionRunsAtOnceAndTheGemQuestionNamesTheBalanceAfter) {
  // AskThenDo runs the action directly only when no dialog is current, so one left registered by
  // an earlier test would spoil this case.
  ASSERT_EQ(ConfirmDialog::current, nullptr);
  int runs = 0;
  ConfirmDialog::AskThenDo({"Import save?", "", "Import"}, [&runs] { ++runs; });
  EXPECT_EQ(runs, 1);

  EXPECT_EQ(ConfirmDialog::GemsQuestion(15, 40, "Gem Chance, one level up").title, "Spend 15 gems?");
  EXPECT_EQ(ConfirmDialog::GemsQuestion(15, 40, "Gem Chance, one level up").detail,
            "Gem Chance, one level up for 15 gems. Your 40 gems become 25; gems are not refunded.");
}

TEST_F(ConfirmDialogTest, SpendsOverTenGemsThatTheBalanceCoversAreAsked) {
  // The limit is exclusive: 10 gems go unasked, 11 are asked about. Spending the whole balance, 15
  // of 15, is still asked. With 15 of 14 the balance falls short, so there is no question and the
  // action runs at once.
  const struct {
    int gems;
    int balance;
    bool asked;
  } cases[] = {{10, 100, false}, {11, 100, true}, {15, 15, true}, {15, 14, false}, {3, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gems) + " of " + std::to_string(c.balance));
    done.clear();
    ConfirmDialog::SpendGems(c.gems, c.balance, "A boost", Note("spent"));
    EXPECT_EQ(dialog->Showing(), c.asked);
    EXPECT_EQ(done.empty(), c.asked) << "asked: nothing spent yet; not asked: spent at once";
    // Closes the question of this case, so that the next one starts with Showing() false.
    dialog->Cancel();
  }
}

}  // namespace
