// The player state: its initial values and copy semantics.
#include <gtest/gtest.h>

#include "state/UserInfo.h"

namespace {
// Checks the player singleton through its setters and getters: first the values a reset leaves,
// then storing, list copying and resetting again. Every case works on the same instance, so it is
// reset before a case to drop what earlier tests left, and after it so that nothing carries over.
struct UserInfoTest : ::testing::Test {
    void SetUp() override { UserInfo::getInstance()->reset(); }
    void TearDown() override { UserInfo::getInstance()->reset(); }
    UserInfo* user = UserInfo::getInstance();
};
}  // namespace

TEST_F(UserInfoTest, AFreshInstanceHasTheDocumentedInitialValues) {
    EXPECT_EQ(user->getTableID(), 1);
    EXPECT_EQ(user->getPlayType(), 1);
    EXPECT_EQ(user->getCoinType(), 1);
    EXPECT_EQ(user->getExchangeRate(), 1);
    EXPECT_TRUE(user->getLeaved());
    EXPECT_TRUE(user->getShowInvite());
    EXPECT_TRUE(user->getHasBackToLogin());
    EXPECT_FALSE(user->getLoginFacebook());
    EXPECT_FALSE(user->getIsKickByOutMoney());
    for (const std::string& text :
         {user->getUserName(), user->getFullName(), user->getPhoneNumber(), user->getEmail(),
          user->getTokenId(), user->getFacebookId(), user->getGoogleId(), user->getFanpageLink(),
          user->getGameIp(), user->getGamePort()}) {
        EXPECT_EQ(text, "");
    }
    EXPECT_EQ(user->getLevel(), 0);
    EXPECT_EQ(user->getBalanceGold(), 0u);
    EXPECT_EQ(user->getGameId(), 0);
    EXPECT_EQ(user->getRoomLevel(), 0);
    EXPECT_EQ(user->getGiftCounter(), 0u);
    EXPECT_TRUE(user->getLstPlayer().empty());
    EXPECT_TRUE(user->getLstGameId().empty());
}

TEST_F(UserInfoTest, FieldsKeepWhatIsSetAndListsComeBackAsCopies) {
    // The largest 32-bit and 16-bit unsigned values, which a narrower or signed field would not
    // return intact.
    user->setBalanceGold(4294967295u);
    user->setLevel(65535);
    user->setTokenId("token");
    EXPECT_EQ(user->getBalanceGold(), 4294967295u);
    EXPECT_EQ(user->getLevel(), 65535);
    EXPECT_EQ(user->getTokenId(), "token");

    StructTaLaPlayer me;
    me.userName = "lan";
    me.avatarId = 3;
    user->setLstPlayer({me});
    // Both edits below touch only this local vector; the stored list must still hold one player
    // named "lan" until the setter is called again.
    auto players = user->getLstPlayer();
    players[0].userName = "changed";
    players.push_back(me);
    EXPECT_EQ(user->getLstPlayer().size(), 1u);
    EXPECT_EQ(user->getLstPlayer()[0].userName, "lan");
    user->setLstPlayer(players);
    EXPECT_EQ(user->getLstPlayer().size(), 2u);

    // The token and the list hold changed values by now, so this shows that a reset clears them.
    user->reset();
    EXPECT_EQ(user->getTokenId(), "");
    EXPECT_EQ(user->getTableID(), 1);
    EXPECT_TRUE(user->getLstPlayer().empty());
}
