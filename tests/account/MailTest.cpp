// The mail row, the mail box in its two forms and the mail screen on the test rig, with the hub's
// callbacks recorded: the row's date, mark and record; the box's buttons, prefill, split words,
// typed text and modality; the screen's pages and end-of-list row, reading with the unread
// counter, reply, delete, the send checks and the compose tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/BoxMail.h"
#include "account/MailScene.h"
#include "account/MailView.h"
#include "engine/EditBox.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "engine/Utf8.h"
#include "kit/WClock.h"
#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// Every text carries the id, so a record that ends up in the wrong row shows at once. The receiver
// "sender1" and the partner "Sender 1" differ in case and space, so mixing up those two fields
// fails a test. The time is 09:05:00 UTC on 5 March 2016 plus id seconds, and the mail counts as
// unread unless the caller passes a flag.
StructMail mailOf(uint32_t id, uint8_t read = 0) {
    StructMail mail;
    mail.receiverName = "sender" + std::to_string(id);
    mail.partnerName = "Sender " + std::to_string(id);
    mail.originFlag = 0;
    mail.sentTime = 1457168700 + id;
    mail.title = "Title " + std::to_string(id);
    mail.content = "Content of mail " + std::to_string(id);
    mail.readFlag = read;
    mail.mailId = id;
    return mail;
}

// Reads the wording from the same string table as the screens, so an expected text follows a
// changed translation. The callers load strings.xml first.
std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// A node's position is given in its parent's space, so the conversion goes through the parent. The
// node must therefore be attached to one.
engine::Vec2 worldOf(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

}  // namespace

// --- The row ---

TEST(MailRow, TheDateShowsDayMonthYearAndThePaddedTimeOnTwoLines) {
    engine::TestRig rig;
    const struct {
        int zone;
        uint32_t sent;
        const char* shown;
    } cases[] = {
        {0, 1457136000, "5/3/2016 \n 00:00"},  // midnight
        {0, 1457168700, "5/3/2016 \n 09:05"}, {0, 1457173800, "5/3/2016 \n 10:30"},
        {0, 1483228800, "1/1/2017 \n 00:00"},  // the month counts from 0
        {7, 1451581200, "1/1/2016 \n 00:00"},  // the set time zone moves it into the new year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The zone is set before the row gets its mail. In the last case 1451581200 is 17:00 UTC
        // on 31 December 2015, and seven hours more make it midnight on 1 January 2016, so day,
        // month and year all move together.
        WClock::setTimeZoneCurrent(c.zone);
        MailView* row = MailView::createMailView(0);
        StructMail mail = mailOf(1);
        mail.sentTime = c.sent;
        row->setInfoMaill(mail);
        EXPECT_EQ(row->getDateLabel()->getString(), c.shown);
    }
    // The zone is a static setting that outlives this row, so it goes back to 0 for the tests that
    // run afterwards.
    WClock::setTimeZoneCurrent(0);
}

TEST(MailRow, ItsMarkFollowsTheReadFlagAndItKeepsTheWholeRecord) {
    engine::TestRig rig;
    WXmlReader::getInstance()->preload("strings.xml");
    // Flag 2 is here to show that the mark does not depend on the value being exactly 1: whatever
    // is not 0 in these cases counts as read.
    for (const auto& [flag, mark] : std::vector<std::pair<uint8_t, std::string>>{
             {0, MailView::kUnreadMark}, {1, MailView::kReadMark}, {2, MailView::kReadMark}}) {
        SCOPED_TRACE(flag);
        MailView* row = MailView::createMailView(0);
        const StructMail mail = mailOf(77, flag);
        row->setInfoMaill(mail);
        EXPECT_EQ(row->getReadMark()->getimageNameNow(), mark);
        // The fields are compared one by one, so a failure names the field that was lost on the
        // way through the row.
        const StructMail kept = row->getInfo();
        EXPECT_EQ(kept.receiverName, mail.receiverName);
        EXPECT_EQ(kept.partnerName, mail.partnerName);
        EXPECT_EQ(kept.originFlag, mail.originFlag);
        EXPECT_EQ(kept.sentTime, mail.sentTime);
        EXPECT_EQ(kept.title, mail.title);
        EXPECT_EQ(kept.content, mail.content);
        EXPECT_EQ(kept.readFlag, mail.readFlag);
        EXPECT_EQ(kept.mailId, mail.mailId);
        EXPECT_EQ(row->getPartnerLabel()->getString(), mail.partnerName);
        EXPECT_EQ(row->getTitleLabel()->getString(), mail.title);
    }
    // An inbox row names the sender, a sent row the receiver.
    rig.scene()->addChild(MailView::createMailView(0));
    // The two rows differ just in the type passed at creation. They are looked up by text key and
    // not by shown wording, which keeps the check independent of the language.
    rig.scene()->addChild(MailView::createMailView(MailView::kSentRow));
    EXPECT_NE(rig.findByTextKey("txt_label_sender_mail"), nullptr);
    EXPECT_NE(rig.findByTextKey("txt_label_receiver_mail"), nullptr);
}

TEST(MailRow, ALongTitleIsCutBeforeTheDate) {
    engine::TestRig rig;
    MailView* row = MailView::createMailView(0);
    StructMail mail = mailOf(3);
    // 120 wide letters are far more than the row can hold, so the cut has to take place.
    mail.title = std::string(120, 'W');
    row->setInfoMaill(mail);
    engine::Label* title = row->getTitleLabel();
    // The title is measured from its left edge and the date from its centre, hence the full width
    // here and half a width below. Both widths are multiplied by the scale, because the content
    // size does not include it.
    const float right = title->getPositionX() + title->getContentSize().width * title->getScale();
    const engine::Label* date = row->getDateLabel();
    EXPECT_LT(right, date->getPositionX() - date->getContentSize().width * date->getScale() / 2);
    EXPECT_EQ(title->getString().substr(title->getString().size() - 3), "...");
    // The dots belong to the label alone. The record keeps all 120 letters, which matters because
    // reading and replying work from the record.
    EXPECT_EQ(row->getInfo().title, mail.title);
}

// --- The box ---

TEST(MailBox, ShownButtonsStandCentredInOneRowFiveApart) {
    engine::TestRig rig;
    BoxMail* box = BoxMail::createBoxMailOutPut();
    rig.scene()->addChild(box);
    const float middle = box->getBackground()->getContentSize().width / 2;
    const float w = box->getButton(1)->getContentSize().width;
    box->setButtonOne("Reply", nullptr);
    // An empty caption is what hides a button. The other two then close the gap.
    box->setButtonTwo("", nullptr);
    box->setButtonThree("Close", nullptr);
    EXPECT_FALSE(box->getButton(2)->isVisible());
    // Two buttons of width w with a gap of 5 have their centres w + 5 apart, so each stands half
    // of that from the middle. For a width of 100 that is 52.5 to either side.
    EXPECT_FLOAT_EQ(box->getButton(1)->getPositionX(), middle - (w + 5) / 2);
    EXPECT_FLOAT_EQ(box->getButton(3)->getPositionX(), middle + (w + 5) / 2);
    // Giving the hidden button a caption brings it back, and all three move without a further
    // call. The outer ones now stand a full w + 5 from the middle, which is 105 for a width of
    // 100.
    box->setButtonTwo("Delete", nullptr);
    EXPECT_FLOAT_EQ(box->getButton(1)->getPositionX(), middle - (w + 5));
    EXPECT_FLOAT_EQ(box->getButton(2)->getPositionX(), middle);
    EXPECT_FLOAT_EQ(box->getButton(3)->getPositionX(), middle + (w + 5));
    EXPECT_EQ(box->getButtonLabel(2)->getString(), "Delete");
    for (int i = 1; i <= 3; ++i)
        EXPECT_FLOAT_EQ(box->getButton(i)->getPositionY(),
                        box->getButton(i)->getContentSize().height / 2 + 13);
}

TEST(MailBox, LongWordsAreSplitWithoutBreakingACharacter) {
    engine::TestRig rig;
    WXmlReader::getInstance()->preload("strings.xml");
    // Runs are counted in bytes, 13 at a time. The 20 plain letters give 13 and 7. In the second
    // word the first run ends exactly on a letter at byte 13, while the next 13 bytes would end
    // inside a three-byte letter, so that run grows to 14 and two bytes are left: 13 + 14 + 2 =
    // 29.
    const struct {
        const char* word;
        std::vector<std::string> pieces;
    } cases[] = {
        {"abcdefghijklmnopqrst", {"abcdefghijklm", "nopqrst"}},
        // 20 letters in 29 bytes: a run of 13 bytes that ends inside a letter ends after it.
        {"nghi\xC3\xAAngng\xE1\xBA\xA3\xC4\x91\xC6\xB0\xE1\xBB\x9Dngxu\xE1\xBB\x91ng",
         {"nghi\xC3\xAAngng\xE1\xBA\xA3", "\xC4\x91\xC6\xB0\xE1\xBB\x9Dngxu\xE1\xBB\x91", "ng"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        BoxMail* box = BoxMail::createBoxMailOutPut();
        StructMail mail = mailOf(1);
        mail.content = c.word;
        box->setInfo(mail);
        // The read form puts the translated caption and two spaces before the content, and the
        // pieces follow with one space between them.
        std::string expected = text("txt_label_content_mail") + "  ";
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            expected += (i ? " " : "") + c.pieces[i];
            // A replacement character would mean that a piece in the table starts or ends inside a
            // letter. Together with the comparison below, this covers the text in the label too.
            for (char32_t letter : engine::utf8::decode(c.pieces[i]))
                EXPECT_NE(letter, U'\xFFFD');
        }
        EXPECT_EQ(box->getContentLabel()->getString(), expected);
    }
}

TEST(MailBox, TheInputFormIsPrefilledAndShowsWhatIsTyped) {
    engine::TestRig rig;
    BoxMail* box = BoxMail::createBoxMailInput();
    rig.scene()->addChild(box);
    StructMail reply = mailOf(5);
    // A reply starts without content. The label then stays wholly empty, with no caption in front
    // as there is in the read form.
    reply.content.clear();
    box->setInfo(reply);
    // The receiver box takes the partner's name, "Sender 5", and not the record's receiverName,
    // "sender5".
    EXPECT_EQ(box->getReceiverBox()->getText(), "Sender 5");
    EXPECT_EQ(box->getTitleBox()->getText(), "Title 5");
    EXPECT_EQ(box->getPartnerLabel()->getString(), "Sender 5");
    EXPECT_EQ(box->getContentLabel()->getString(), "");
    EXPECT_EQ(box->getContentBox()->getName(), BoxMail::kContentBoxName);

    // Typed text reaches the labels at the next copy, or at once with the return key.
    rig.frame();
    rig.typeText(box->getContentBox(), "abcdefghijkl");
    // The label still shows the old text here: typing changes the edit box alone, and the label
    // waits for the timed copy.
    EXPECT_EQ(box->getContentLabel()->getString(), "");
    rig.advance(BoxMail::kCopySeconds);
    // The timed copy takes the text as it is, with no split, even though it is 12 letters long.
    EXPECT_EQ(box->getContentLabel()->getString(), "abcdefghijkl");
    rig.typeText(box->getContentBox(), "\n");
    // The return key makes the copy at once and splits the text as well, here in runs of 8: 12
    // letters become 8 and 4.
    EXPECT_EQ(box->getContentLabel()->getString(), "abcdefgh ijkl");
    // What is read back is what was typed, whether or not the copy has come.
    rig.typeText(box->getTitleBox(), " again");
    EXPECT_EQ(box->getTitle(), "Title 5 again");
    // Neither the space from the split nor the newline gets into the content. A mail sent from
    // this form holds what was typed and not what the label shows.
    EXPECT_EQ(box->getContent(), "abcdefghijkl");
}

// --- The screen ---

class MailScreenTest : public ::testing::Test {
protected:
    // The callbacks are set before chooseTab, so the request for the first page is caught as well.
    // Each test therefore starts with one entry in loads, and those that count later requests
    // clear it first.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        screen = MailScene::scene();
        screen->setFuncBack([this] { ++backs; });
        screen->setFuncLoadMail([this](int tab, int page) { loads.push_back({tab, page}); });
        screen->setFuncDeleteMal([this](int id) { deleted.push_back(id); });
        screen->setFuncReadMal([this](int id) { read.push_back(id); });
        screen->setFuncSendMal([this](StructMail mail) { sent.push_back(mail); });
        rig.stage().replaceScene(screen);
        rig.frame();
        // The notices must lie above the mail screen, hence the high order. The layer is a shared
        // instance, so it is attached to the new screen for each test.
        screen->addChild(TopLayer::getInstance(), 1000);
        screen->chooseTab(0, 0);
        rig.frame();
    }
    // A page of mails from `first` on, as the hub hands it.
    void page(int count, uint32_t first = 1, uint8_t readFlag = 0) {
        // The mails go in first and the status last, because the status call adds the row that
        // ends the list.
        for (int i = 0; i < count; ++i)
            screen->addNewMail(mailOf(first + static_cast<uint32_t>(i), readFlag));
        // Ten mails make a full page, which may have another after it, so the status is 1. A
        // smaller count, also zero, means that the list ends here.
        screen->addStatusCount(count == 10 ? 1 : 0);
        rig.frame();
    }
    BoxMail* box() const { return screen->getBoxMailNode(); }
    // Opens the row by calling the screen directly, so a row outside the visible part of the list
    // works too. An index past the end throws instead of reading a wrong row.
    void tapRow(size_t index) {
        MailView* row = screen->getMailRows().at(index);
        screen->mailView(row);
        rig.frame();
    }

    // Each pair is the tab followed by the page that was asked for.
    std::vector<std::pair<int, int>> loads;
    std::vector<int> deleted;
    std::vector<int> read;
    std::vector<StructMail> sent;
    int backs = 0;
    // The rig is declared after the recorders and so is destroyed before them. A callback that
    // runs while the rig goes down still finds its vector alive.
    engine::TestRig rig;
    MailScene* screen = nullptr;
};

TEST_F(MailScreenTest, OpeningAsksForTheInboxsFirstPageAndListsItFromTheTop) {
    // Pages are counted from 1 in the request, though the tab is counted from 0.
    EXPECT_EQ(loads, (std::vector<std::pair<int, int>>{{0, 1}}));
    page(3);
    const std::vector<engine::Node*>& rows = screen->getRows();
    // Three mails and the row that ends the list.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.back(), screen->getEndRow());
    // The first row on top, the end-of-list row at the bottom, 5 apart.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        EXPECT_FLOAT_EQ(rows[i]->getPositionY() - rows[i + 1]->getPositionY(), 60 + 5);
    // Heights are laid out from the bottom. With rows 60 high and 5 apart, the end row has its
    // centre at 30 and the mails at 225, 160 and 95 from first to last.
    EXPECT_FLOAT_EQ(rows.back()->getPositionY(), 30);
    EXPECT_GT(worldOf(rows[0]).y, worldOf(rows[1]).y);
}

TEST_F(MailScreenTest, AFullPageEndsWithTheYellowRowThatAsksForTheNextAndAShortOneWithTheGreyRow) {
    const struct {
        int mails;
        const char* key;
        bool offersMore;
    } cases[] = {{10, "txt_status_count_mail1", true}, {9, "txt_status_count_mail0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mails);
        // Choosing the tab again empties the list, so each case starts from nothing. It also asks
        // for page 1, which is why loads is cleared after it and not before.
        screen->chooseTab(0, 0);
        loads.clear();
        page(c.mails);
        EXPECT_EQ(screen->getEndRowLabel()->getTextKey(), c.key);
        EXPECT_EQ(screen->getEndRowLabel()->getColor() == engine::Color3(255, 255, 0), c.offersMore);
        EXPECT_EQ(screen->getEndRow()->isRegisteredTouch(), c.offersMore);
        // Rows 6 and on lie below the list: the wheel brings the end row into view.
        rig.stage().input().scroll(worldOf(screen->getMailRows()[0]), engine::Vec2(0, -20));
        rig.frame();
        // The tap lands on the grey row as well, so the missing request comes from the row having
        // nothing to offer and not from a missed touch.
        ASSERT_TRUE(rig.tap(screen->getEndRow()));
        EXPECT_EQ(loads.size(), c.offersMore ? 1u : 0u);
    }
    // The next page's mails come below the first ten, the row again after them.
    EXPECT_EQ(loads, (std::vector<std::pair<int, int>>{}));
    screen->chooseTab(0, 0);
    page(10);
    // The row's function is called directly, which spares scrolling it into view.
    screen->getEndRow()->getFunction()();
    // The request says page 2 while getPage() gives 1 afterwards, so the number sent is one higher
    // than the number kept.
    EXPECT_EQ(loads.back(), (std::pair<int, int>{0, 2}));
    EXPECT_EQ(screen->getPage(), 1);
    page(3, 11);
    const std::vector<StructMail> mails = screen->getMails();
    ASSERT_EQ(mails.size(), 13u);
    // Ids 1 to 13 in this order prove that the second page was added after the first, with nothing
    // lost, repeated or put in front.
    for (size_t i = 0; i < mails.size(); ++i)
        EXPECT_EQ(mails[i].mailId, i + 1);
    // The end row has moved behind the new mails, so it does not stay between the tenth and the
    // eleventh.
    EXPECT_EQ(screen->getRows().back(), screen->getEndRow());
    EXPECT_EQ(screen->getEndRowLabel()->getTextKey(), "txt_status_count_mail0");
    // The end of the list is in view.
    EXPECT_FLOAT_EQ(screen->getList()->getContentOffset().y, 0);
}

TEST_F(MailScreenTest, OpeningAnUnreadMailReadsItOnceAndLowersTheCounterNoLowerThanNone) {
    // The second case holds the lower limit: with the counter already at 0, one more opened mail
    // must not take it to -1. The third shows that the counter belongs to the inbox, so a sent
    // mail leaves it at 3.
    const struct {
        const char* what;
        int tab;
        int counter;
        int after;
    } cases[] = {
        {"an inbox mail", 0, 3, 2},
        {"an inbox mail the counter did not count", 0, 0, 0},
        {"a mail of the sent list", 1, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A newly filled list makes mail 2 unread again for each case.
        screen->chooseTab(c.tab, 0);
        page(2);
        read.clear();
        UserInfo::getInstance()->setUnreadMessCounter(c.counter);
        tapRow(1);
        // Row 1 holds mail 2, since rows count from 0 and ids from 1. The report goes out for the
        // sent list too, where the counter stays.
        EXPECT_EQ(read, std::vector<int>{2});
        EXPECT_EQ(UserInfo::getInstance()->getUnreadMessCounter(), c.after);
        EXPECT_EQ(screen->getMailRows()[1]->getReadMark()->getimageNameNow(), MailView::kReadMark);
        EXPECT_TRUE(box()->isVisible());
        EXPECT_EQ(box()->getTypeBox(), BoxMail::kReadForm);
        EXPECT_EQ(box()->getCaptionLabel()->getTextKey(),
                  c.tab == 0 ? "txt_label_sender_mail" : "txt_label_receiver_mail");
        ASSERT_TRUE(rig.tap(box()->getButton(3)));
        EXPECT_FALSE(box()->isVisible());
        // Opening the same row again must find it marked as read. Otherwise the hub would get a
        // second report and the counter would drop twice for one mail.
        tapRow(1);
        EXPECT_EQ(read.size(), 1u);
        EXPECT_EQ(UserInfo::getInstance()->getUnreadMessCounter(), c.after);
        // The box is left closed, so the next case starts from a screen without it.
        screen->hideDialog(box(), -1);
    }
}

TEST_F(MailScreenTest, ReplyOpensTheInputFormWithThePartnerAndTheTitle) {
    page(2);
    tapRow(0);
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    rig.frame();
    // A reply is the compose tab with its form filled in, not a separate mode. The send checks and
    // the close button therefore work as they do for a new mail.
    EXPECT_EQ(screen->getTab(), MailScene::kComposeTab);
    EXPECT_EQ(box()->getTypeBox(), BoxMail::kInputForm);
    EXPECT_EQ(box()->getUserName(), "Sender 1");
    EXPECT_EQ(box()->getTitle(), "Title 1");
    // The text of the mail being answered is not carried over, although its title is.
    EXPECT_EQ(box()->getContent(), "");
    EXPECT_EQ(box()->getButtonLabel(1)->getString(), text("txt_setting_send"));
    EXPECT_FALSE(box()->getButton(2)->isVisible());
    rig.typeText(box()->getContentBox(), "See you there");
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    ASSERT_EQ(sent.size(), 1u);
    // The receiver is taken from the form's name box, which held the partner's name. The partner
    // field of the outgoing mail stays empty.
    EXPECT_EQ(sent[0].receiverName, "Sender 1");
    EXPECT_EQ(sent[0].title, "Title 1");
    EXPECT_EQ(sent[0].content, "See you there");
    EXPECT_EQ(sent[0].partnerName, "");
    // The box stays until the hub's answer.
    EXPECT_TRUE(box()->isVisible());
}

TEST_F(MailScreenTest, DeleteRemovesTheRowAndLaysTheListOutAgainWithoutAskingForIt) {
    page(3);
    // The request made on opening would hide what is checked at the end, that deleting asks for
    // nothing.
    loads.clear();
    tapRow(1);
    ASSERT_TRUE(rig.tap(box()->getButton(2)));
    // The callback gets the mail's id and not the row's index, which was 1.
    EXPECT_EQ(deleted, std::vector<int>{2});
    EXPECT_FALSE(box()->isVisible());
    const std::vector<StructMail> mails = screen->getMails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].mailId, 1u);
    EXPECT_EQ(mails[1].mailId, 3u);
    ASSERT_EQ(screen->getRows().size(), 3u);
    // A row and its gap take 65. Two mails above the end row stand at 160 and 95, so the gap left
    // by the deleted row is closed.
    EXPECT_FLOAT_EQ(screen->getRows()[0]->getPositionY(), 30 + 2 * 65);
    EXPECT_FLOAT_EQ(screen->getRows()[1]->getPositionY(), 30 + 65);
    EXPECT_TRUE(loads.empty());
}

TEST_F(MailScreenTest, TheComposeTabShowsNoListAndItsCloseReturnsToTheInbox) {
    page(3);
    loads.clear();
    ASSERT_TRUE(rig.tap(screen->getTabButton(MailScene::kComposeTab)));
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(screen->getRows().empty());
    EXPECT_FALSE(screen->getContainer(0)->isVisible());
    EXPECT_FALSE(screen->getContainer(1)->isVisible());
    // The picture ending in 2 marks the current tab and the one ending in 1 a tab that is not.
    EXPECT_EQ(screen->getTabButton(2)->getimageNameNow(), "btn_send_mail2.png");
    EXPECT_EQ(screen->getTabButton(0)->getimageNameNow(), "btn_load_inbox1.png");
    EXPECT_EQ(box()->getTypeBox(), BoxMail::kInputForm);
    ASSERT_TRUE(rig.tap(box()->getButton(3)));
    EXPECT_EQ(screen->getTab(), MailScene::kInboxTab);
    // Going to the compose tab dropped the rows, so the return to the inbox has to ask for its
    // first page again.
    EXPECT_EQ(loads, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_FALSE(box()->isVisible());
}

TEST_F(MailScreenTest, TheSendChecksComeInOrderAndKeepTheForm) {
    // The order shows in the rows with more than one empty field: with all three empty the
    // receiver is named, and with title and content empty the title is. Missing content is the odd
    // one out, since it gives a toast and no notice.
    const struct {
        const char* what;
        const char* receiver;
        const char* title;
        const char* content;
        int notice;  // -1: none
        bool toast;
    } cases[] = {
        {"all empty", "", "", "", MailScene::kNoReceiver, false},
        {"no receiver", "", "Hi", "Hello", MailScene::kNoReceiver, false},
        {"no title", "bob_player", "", "", MailScene::kNoTitle, false},
        {"no content", "bob_player", "Hi", "", -1, true},
    };
    screen->chooseTab(MailScene::kComposeTab, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The notice of the case before is closed first. Without this its code would still be
        // there when the last case expects -1.
        TopLayer::getInstance()->dialogHidden(-1);
        // The toast queue is shared and may already hold entries, so its growth is measured and
        // not its length.
        const size_t toasts = ToastLayer::getInstance()->getQueue().size();
        box()->getReceiverBox()->setText(c.receiver);
        box()->getTitleBox()->setText(c.title);
        box()->getContentBox()->setText(c.content);
        screen->sendMail();
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), c.notice);
        EXPECT_EQ(ToastLayer::getInstance()->getQueue().size(), toasts + (c.toast ? 1 : 0));
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(box()->isVisible());
        EXPECT_EQ(box()->getTitle(), c.title);
        // No time passes on the rig between setting the text and this check, so the label cannot
        // have been filled by the timed copy.
        EXPECT_EQ(box()->getPartnerLabel()->getString(), c.receiver);
    }
}

TEST_F(MailScreenTest, TheOpenBoxTakesEveryTouchAndTheBackKeyClosesItFirst) {
    page(2);
    tapRow(0);
    ASSERT_TRUE(box()->isVisible());
    // Opening the row has itself reported mail 1 as read, so that entry is removed before the
    // touches.
    read.clear();
    // Back on the top bar and the second row, outside the box: nothing happens there.
    const engine::Vec2 back = worldOf(screen->getBackButton());
    for (const engine::Vec2& point : {back, worldOf(screen->getMailRows()[1])}) {
        rig.touchDown(point);
        rig.touchUp(point);
    }
    rig.frame();
    EXPECT_EQ(backs, 0);
    EXPECT_TRUE(read.empty());
    // The back key, as the hub hands it to the screen.
    screen->onKeyBack();
    rig.frame();
    EXPECT_FALSE(box()->isVisible());
    // The box used up the key press, so it did not also leave the screen.
    EXPECT_EQ(backs, 0);
    // The same point now reaches Back. This proves that the earlier touch was well aimed and that
    // the open box stopped it.
    rig.touchDown(back);
    rig.touchUp(back);
    EXPECT_EQ(backs, 1);
}
