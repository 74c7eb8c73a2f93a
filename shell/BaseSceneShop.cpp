// The hub's shop, items and rewards traffic: item details and purchases for the shop and the
// profile screen, the profile screen's avatars and assets, and for the reward and top-up screens
// the VIP reward offers, claims, the reward history and the list of agents.
#include <string>
#include <utility>
#include <vector>

#include "account/PlayerInfoScene.h"
#include "account/RewardScene.h"
#include "account/ShopScene.h"
#include "account/ShorechaScene.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/HubReplies.h"

using hub_replies::codeOf;
using hub_replies::newRequest;
using hub_replies::screenAs;

namespace {

using Message = mp::protocol::MpMessage;

// Message types of the requests this file builds. Each goes to newRequest, directly or through
// withItem.
constexpr unsigned int kItemDetail = 24;
constexpr unsigned int kBuyItem = 26;
constexpr unsigned int kInventory = 102;
constexpr unsigned int kUseItem = 104;
constexpr unsigned int kRewardOffers = 126;
constexpr unsigned int kTakeReward = 128;
constexpr unsigned int kRewardHistory = 251;
constexpr unsigned int kAgents = 535;

// The inventory kinds the profile screen shows: the avatars to choose from, the assets.
constexpr uint8_t kAvatars = 0;
constexpr uint8_t kAssets = 4;
// The reward kinds: a card (no delivery form), the items.
constexpr uint8_t kCardReward = 0;
constexpr uint8_t kItemReward = 1;
// The refusal of an item use shown by its code alone.
constexpr uint32_t kItemNotUsable = 11;
// The client message of a claimed reward.
constexpr int kRewardClaimed = 53;

// The lengths the claim form's phone and identity-card numbers may have.
constexpr size_t kShortestPhone = 10;
// Both ends count: a phone of 10 or of 13 characters passes, 9 and 14 do not. The length is that
// of the whole text, so a plus sign takes up one place.
constexpr size_t kLongestPhone = 13;
constexpr size_t kShortestIdCard = 9;
constexpr size_t kLongestIdCard = 11;

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The id goes under tag 34 as a 32-bit number. A reward claim uses the same tag for a string, so
// the two requests are not interchangeable. The caller gets a raw pointer and hands it on to
// sendRequest.
Message* withItem(unsigned int type, uint32_t id) {
    Message* request = newRequest(type);
    request->addUInt32(34, id);
    return request;
}

// The key of the first field of the delivery form that does not pass, or null.
const char* failedClaimCheck(const StructTakeReward& form) {
    // Length and characters are judged together, so a failure of either gives the same text: nine
    // digits and eleven letters both end in txt_change_phone_invalid.
    const bool phoneOk = BaseScene::isNumber(form.phoneNumber, true) &&
                         form.phoneNumber.size() >= kShortestPhone &&
                         form.phoneNumber.size() <= kLongestPhone;
    const bool idOk = BaseScene::isNumber(form.identityCard, false) &&
                      form.identityCard.size() >= kShortestIdCard &&
                      form.identityCard.size() <= kLongestIdCard;
    // The order of the rows decides which fault is reported, since the first failing row wins. The
    // empty-field rows come before the format rows because an empty phone would also fail phoneOk;
    // this way the user is asked for the missing field first.
    const struct {
        bool fails;
        const char* key;
    } kChecks[] = {
        {form.fullName.empty(), "txt_box_reward_edt_name"},
        {form.address.empty(), "txt_box_reward_edt_address"},
        {form.phoneNumber.empty(), "txt_box_reward_edt_phone"},
        {form.identityCard.empty(), "txt_box_reward_edt_cmt"},
        {form.email.empty(), "txt_box_reward_edt_mail"},
        {!phoneOk, "txt_change_phone_invalid"},
        {!idOk, "txt_box_reward_edt_cmt_not_valid"},
        {!BaseScene::isValidEmailAddress(form.email), "txt_change_email_invalid"},
    };
    for (const auto& check : kChecks) {
        if (check.fails)
            return check.key;
    }
    return nullptr;
}

// The reward history: entries back to back, walked with their bounds checked; an entry the bytes
// end inside is not taken, and nothing past the bytes is read.
std::vector<StructHistoryExchange> historyEntries(const std::string& bytes) {
    std::vector<StructHistoryExchange> entries;
    size_t at = 0;
    // Reads four bytes with the highest first and moves on: 00 00 01 2C gives 1 * 256 + 44 = 300.
    // The subtraction cannot wrap, because neither reader moves the position past the end. The
    // cast to unsigned char matters where char is signed: a byte of 0x80 or more would otherwise
    // set all the higher bits.
    const auto number = [&](uint32_t& out) {
        if (bytes.size() - at < 4)
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i)
            out = out << 8 | static_cast<unsigned char>(bytes[at++]);
        return true;
    };
    // Takes the text up to the next zero byte and steps over that byte: "ab" and its zero move the
    // position by 3. An empty text is valid and uses one byte. Without a zero byte ahead it fails
    // and leaves the position alone.
    const auto textEndedByZero = [&](std::string& out) {
        const size_t end = bytes.find('\0', at);
        if (end == std::string::npos)
            return false;
        out = bytes.substr(at, end - at);
        at = end + 1;
        return true;
    };
    // The reads run left to right and stop at the first failure, so their order is the byte
    // layout: number, text, text, number, number. The fourth value is read only to step over it.
    // The shortest entry takes 4 + 1 + 1 + 4 + 4 = 14 bytes. A cut-off entry ends the walk but
    // keeps those before it.
    while (at < bytes.size()) {
        StructHistoryExchange entry;
        uint32_t skipped = 0;
        if (!number(entry.first) || !textEndedByZero(entry.firstText) || !textEndedByZero(entry.secondText) ||
            !number(skipped) || !number(entry.last))
            break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

// --- Items ---

void BaseScene::progressGetDetailItem(int id) {
    TopLayer::getInstance()->showProcess();
    sendRequest(withItem(kItemDetail, static_cast<uint32_t>(id)), true);
}

void BaseScene::progressBuyItem(int id) {
    TopLayer::getInstance()->showProcess();
    sendRequest(withItem(kBuyItem, static_cast<uint32_t>(id)), true);
}

// The kind asked for matters again on the way back: executeLoadInventory picks the view by the
// type in the reply, not by anything remembered here.
void BaseScene::progressLoadInventory(unsigned char type, std::string player) {
    TopLayer::getInstance()->showProcess();
    Message* request = newRequest(kInventory);
    request->addUInt8(54, type);
    request->addString(4, player);
    sendRequest(request, false);
}

void BaseScene::progressUseItemRequest(uint32_t id) {
    TopLayer::getInstance()->showProcess();
    sendRequest(withItem(kUseItem, id), false);
}

// Both the shop and the profile ask for item details, so the screen showing when the reply arrives
// decides who gets it. With neither showing, the reply is dropped before its code is looked at.
void BaseScene::executeGetDetailItem(const Message& message) {
    auto* shop = screenAs<ShopScene>(m_currentScene, kSceneShop);
    auto* profile = screenAs<PlayerInfoScene>(m_currentScene, kScenePlayerInfo);
    if (!shop && !profile)
        return;
    if (!hub_replies::acceptedAfterWaiting(message))
        return;
    const auto reply = mp::views::readAs<MpLoadItemDetailResponseMessage>(message);
    // The values start at zero so that none is used uninitialised if a getter writes nothing.
    uint32_t price = 0;
    uint32_t lifetime = 0;
    uint8_t type = 0;
    reply.getBalance(price);
    reply.getLifeTime(lifetime);
    reply.getType(type);
    // The shop also learns whether the type is 1 and gets the price a second time through its own
    // setter. In the other branch profile cannot be null, as the guard above let one of the two
    // through.
    if (shop) {
        shop->showItemDetail(static_cast<int>(price), static_cast<int>(lifetime), type == 1);
        shop->setPriceItemChoosed(price);
    } else {
        profile->showAssetDetail(price, lifetime);
    }
}

// Only the acceptance counts here; no field of the reply is read for the shop.
void BaseScene::executeBuyItem(const Message& message) {
    auto* shop = screenAs<ShopScene>(m_currentScene, kSceneShop);
    if (!shop)
        return;
    if (!hub_replies::acceptedAfterWaiting(message))
        return;
    shop->buyItemSuccess();
}

// Avatars open the choice box, while assets are first stored in the profile and then shown. A
// reply of another kind has its waiting handled but changes nothing on the screen.
void BaseScene::executeLoadInventory(const Message& message) {
    auto* profile = screenAs<PlayerInfoScene>(m_currentScene, kScenePlayerInfo);
    if (!profile)
        return;
    if (!hub_replies::acceptedAfterWaiting(message))
        return;
    const auto reply = mp::views::readAs<MpLoadInventoryResponseMessage>(message);
    uint8_t type = 0;
    std::vector<StructItem> items;
    reply.getType(type);
    reply.getLstItem(items);
    if (type == kAvatars) {
        profile->showBoxChooseAvatar(std::move(items));
    } else if (type == kAssets) {
        profile->setListAsset(std::move(items));
        profile->showAssetNode();
    }
}

// Does not go through acceptedAfterWaiting as the other replies do, because one refusal, code 11,
// is shown in a different way. Any nonzero code ends here; zero goes on to the avatar change.
void BaseScene::executeUseItem(const Message& message) {
    auto* profile = screenAs<PlayerInfoScene>(m_currentScene, kScenePlayerInfo);
    if (!profile)
        return;
    hub_replies::hideWaiting();
    if (const uint32_t code = codeOf(message)) {
        if (code == kItemNotUsable)
            hub_replies::showServerCode(message);
        else
            hub_replies::showServerError(message);
        return;
    }
    profile->changeAvatarSuccess();
}

// --- VIP rewards ---

void BaseScene::progressLoadRewardVip(unsigned char type) {
    TopLayer::getInstance()->showProcess();
    Message* request = newRequest(kRewardOffers);
    request->addUInt8(54, type);
    sendRequest(request, true);
}

void BaseScene::progressTakeRewardVip(unsigned char type, StructTakeReward form) {
    // A card needs no delivery form, so its fields are neither checked nor sent. Every other kind
    // needs the whole form. The check runs before the waiting display, so a refused form shows a
    // toast and leaves nothing waiting.
    if (type != kCardReward) {
        if (const char* key = failedClaimCheck(form)) {
            ToastLayer::getInstance()->push_back(text(key));
            return;
        }
    }
    TopLayer::getInstance()->showProcess();
    Message* request = newRequest(kTakeReward);
    request->addUInt8(54, type);
    request->addString(34, form.rewardId);
    // Uses the same condition as the check above, so that form fields go out only after they have
    // passed it.
    if (type != kCardReward) {
        request->addString(15, form.fullName);
        request->addString(25, form.phoneNumber);
        request->addString(94, form.address);
        request->addString(4, form.identityCard);
        request->addString(17, form.email);
    }
    sendRequest(request, true);
}

void BaseScene::executeLoadRewardVip(const Message& message) {
    auto* reward = screenAs<RewardScene>(m_currentScene, kSceneReward);
    if (!reward)
        return;
    if (!hub_replies::acceptedAfterWaiting(message))
        return;
    const auto reply = mp::views::readAs<MpLoadRewardVipResponseMessage>(message);
    uint8_t type = 0;
    std::vector<StructRewardVIP> offers;
    // The type starts at 0, which is also the card kind, so a type the getter does not fill counts
    // as cards. A type other than 0 or 1 shows no offers.
    reply.getType(type);
    reply.getLstItem(offers);
    if (type == kCardReward)
        reward->showCardsReward(std::move(offers));
    else if (type == kItemReward)
        reward->showItemsReward(std::move(offers));
}

void BaseScene::executeTakeReward(const Message& message) {
    auto* reward = screenAs<RewardScene>(m_currentScene, kSceneReward);
    if (!reward)
        return;
    if (!hub_replies::acceptedAfterWaiting(message))
        return;
    // The kind comes from the reply and only chooses the wording: 0 gives the card text, anything
    // else the item text.
    uint8_t type = 0;
    message.getUInt8(54, type);
    // A card's number and serial come along; the hub does not show them.
    TopLayer::getInstance()->notificationInClient(
        kRewardClaimed,
        text(type == kCardReward ? "txt_box_reward_reward_card_success"
                                 : "txt_box_reward_reward_item_success"),
        nullptr, nullptr);
    reward->rewardItemSuccess();
}

// --- The reward history and the agents ---

void BaseScene::progressLoadListHistoryReward() {
    TopLayer::getInstance()->showProcess();
    sendRequest(newRequest(kRewardHistory), true);
}

void BaseScene::progressLoadListAgents() {
    TopLayer::getInstance()->showProcess();
    sendRequest(newRequest(kAgents), true);
}

namespace {

// The reward or top-up screen when one of them shows.
ExchangeScreen* exchangeScreen(engine::Node* current) {
    // Both screens are returned as their common ExchangeScreen, so the history and agents replies
    // need no branch of their own. The result is null when neither is showing.
    if (auto* reward = screenAs<RewardScene>(current, kSceneReward))
        return reward;
    return screenAs<ShorechaScene>(current, kSceneShorecha);
}

}  // namespace

void BaseScene::executeLoadListHistoryReward(const Message& message) {
    ExchangeScreen* screen = exchangeScreen(m_currentScene);
    if (!screen)
        return;
    if (!hub_replies::acceptedAfterWaiting(message))
        return;
    // The entries arrive as one block of bytes under tag 85. With no bytes the parser returns an
    // empty list, and the screen is still told to show it.
    std::string bytes;
    message.getDataByTag(85, bytes);
    screen->showHistoryReward(historyEntries(bytes));
}

void BaseScene::executeLoadListAgents(const Message& message) {
    ExchangeScreen* screen = exchangeScreen(m_currentScene);
    if (!screen)
        return;
    if (!hub_replies::acceptedAfterWaiting(message))
        return;
    // The agents stay one string, passed on unparsed; a missing field becomes an empty string.
    screen->showListAgents(message.getString(79, ""));
}
