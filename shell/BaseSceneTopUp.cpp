// The hub's money traffic: the top-up packages (SMS, card payment, scratch-card promotions), the
// scratch-card top-up, the exchange of chips for coins, the gold transfer to another player, and
// the balance-change push that ends a top-up and refreshes every balance on screen.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "account/ChacScene.h"
#include "account/RewardScene.h"
#include "account/ShorechaScene.h"
#include "engine/Log.h"
#include "kit/TextFormat.h"
#include "kit/WClock.h"
#include "kit/WDeviceInfo.h"
#include "kit/WEncrypt.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/HubReplies.h"
#include "state/UserInfo.h"

using hub_replies::codeOf;
using hub_replies::screenAs;

namespace {

constexpr unsigned int kTransferInfo = 247;
constexpr unsigned int kTransfer = 249;
// The fewest bytes a receiver's name has, and the least gold a transfer moves.
constexpr size_t kShortestReceiver = 6;
constexpr uint32_t kLeastTransfer = 10000;
// The server codes the money replies show without the server's own text.
constexpr int kCardRefused = 22;
// The push's kinds: a refused top-up, and a notice shown as a message.
constexpr uint8_t kTopUpRefused = 1;
constexpr uint8_t kNoticeAsMessage = 2;
constexpr uint8_t kNoticeAsToast = 3;

std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The bytes from 'A' to 'Z' made small; every other byte, UTF-8 ones included, as it is.
std::string asciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The device's charge id as the one byte the package requests carry.
uint8_t chargeIdByte() {
    return static_cast<uint8_t>(WSupport::convertStringToInt(WDeviceInfo::getChargeID()));
}

// The top-up screen, when it is the current screen: the exchange replies are for it alone and
// are dropped, waiting indicator and all, on any other. The older top-up screen asks for offers
// too but shows none of them: there the waiting indicator its request opened closes, so that it
// does not stand until the watchdog ends it.
ShorechaScene* topUpScreen(engine::Node* current) {
    if (current && current->getTag() == kSceneChac)
        hub_replies::hideWaiting();
    return screenAs<ShorechaScene>(current, kSceneShorecha);
}

// The older top-up screen, when it is the current screen: the packages and bonus steps fill it
// as they fill the top-up screen.
ChacScene* olderTopUpScreen(engine::Node* current) {
    return screenAs<ChacScene>(current, kSceneChac);
}

// Stores the balances the message carries; a balance it leaves out stays as it was.
void storeBalances(const mp::protocol::MpMessage& message) {
    UserInfo* user = UserInfo::getInstance();
    uint32_t value = 0;
    if (message.getUInt32(18, value))
        user->setBalanceFree(value);
    if (message.getUInt32(80, value))
        user->setBalanceGold(value);
}

}  // namespace

// --- Top-up packages ---

void BaseScene::progressGetListEtemetInfo(unsigned char kind) {
    const std::pair<const char*, std::string> kDevice[] = {
        {"getChargeID", WDeviceInfo::getChargeID()},       {"getPackageName", WDeviceInfo::getPackageName()},
        {"getCountryCode", WDeviceInfo::getCountryCode()}, {"getTelco", WDeviceInfo::getTelco()},
        {"getDeviceID", WDeviceInfo::getDeviceID()},       {"getCPID", WDeviceInfo::getCPID()},
    };
    for (const auto& [label, value] : kDevice)
        engine::Log::print("%s: %s\n", label, value.c_str());
    TopLayer::getInstance()->showProcess();
    sendTyped<MpLoadEtemetInfoRequestMessage_21>(true, [&](auto& m) {
        m.setTypeMoney(kind);
        m.setTelCo(WDeviceInfo::getTelco());
        m.setOS("a");
        m.setChargeID(chargeIdByte());
        m.setProductCode(WDeviceInfo::getPackageName());
        m.setCountry(WDeviceInfo::getCountryCode());
        m.addString(107, std::to_string(WClock::getTimeZone()));
    });
}

void BaseScene::progressGetListVisaInfo(unsigned char kind) {
    TopLayer::getInstance()->showProcess();
    sendTyped<MpLoadVISAInfoRequestMessage>(true, [&](auto& m) {
        m.setTypeMoney(kind);
        m.setOS("a");
        m.setChargeID(chargeIdByte());
        m.setProductCode(WDeviceInfo::getPackageName());
        m.setCountry(WDeviceInfo::getCountryCode());
    });
}

void BaseScene::progressLoadReChacPromotion() {
    TopLayer::getInstance()->showProcess();
    sendTyped<mpGetRechacPromotionRequestMessage>(true);
}

void BaseScene::executeGetEtemetInfo(const Message& message) {
    ShorechaScene* screen = screenAs<ShorechaScene>(m_currentScene, kSceneShorecha);
    ChacScene* older = olderTopUpScreen(m_currentScene);
    if (!screen && !older)
        return;
    // The screen has nothing to say about a refusal: the box only closes.
    if (codeOf(message) == 0) {
        const auto reply = mp::views::readAs<MpLoadEtemetInfoResponseMessage_21>(message);
        std::vector<StructEtemetInfo> packages;
        std::vector<StructTelcoInfo> carriers;
        reply.getLstInfo(packages);
        reply.getLstTelco(carriers);
        if (screen) {
            screen->setListEtemetInfo(std::move(packages));
            screen->setListEtemetInfoTelco(std::move(carriers));
            screen->createTabsEtemetInfo();
        } else {
            older->setListEtemetInfo(std::move(packages));
            older->setListEtemetInfoTelco(std::move(carriers));
            older->createTabsEtemetInfo();
        }
    }
    TopLayer::getInstance()->dialogHidden(-1);
}

void BaseScene::executeGetVisaInfo(const Message& message) {
    ShorechaScene* screen = screenAs<ShorechaScene>(m_currentScene, kSceneShorecha);
    ChacScene* older = olderTopUpScreen(m_currentScene);
    if (!screen && !older)
        return;
    if (codeOf(message) == 0) {
        std::vector<StructVISAInfo> packages;
        mp::views::readAs<MpLoadVISAInfoResponseMessage>(message).getLstInfo(packages);
        const size_t count = packages.size();
        if (screen) {
            screen->setListvisaInfoChip(std::move(packages));
            screen->showVisaItems();
        } else {
            older->setListvisaInfoChip(std::move(packages));
            // The table shows them while the card-payment page does.
            if (older->getPage() == ChacScene::kVisaPage) {
                older->setNumberOfCell(static_cast<unsigned char>(std::min<size_t>(count, 255)));
                older->reloadTableView();
            }
        }
    }
    TopLayer::getInstance()->dialogHidden(-1);
}

void BaseScene::executeLoadRechacPromotion(const Message& message) {
    ShorechaScene* screen = screenAs<ShorechaScene>(m_currentScene, kSceneShorecha);
    ChacScene* older = olderTopUpScreen(m_currentScene);
    if (!screen && !older)
        return;
    TopLayer::getInstance()->dialogHidden(-1);
    if (codeOf(message) != 0) {
        hub_replies::showServerError(message);
        return;
    }
    std::vector<StructPromotion> steps;
    mp::views::readAs<MpGetRechacPromotionResponseMessage>(message).getLstItem(steps);
    if (screen)
        screen->showRechacPromotion(std::move(steps));
    else
        older->showRechacPromotion(std::move(steps));
}

// --- The scratch-card top-up ---

void BaseScene::progressReChac(std::string telco, std::string number, std::string serial) {
    // The top-up wait takes the place of the waiting indicator; the balance-change push ends it.
    TopLayer::getInstance()->showProcessCharge();
    sendTyped<MpRechacCardRequestMessage>(true, [&](auto& m) {
        m.setNumber(number);
        m.setSerrial(serial);
        m.setTelco(telco);
    });
}

// --- Exchange of chips for coins ---

void BaseScene::progressLoadRateChipToCoin(unsigned char type) {
    TopLayer::getInstance()->showProcess();
    sendTyped<MpLoadXMoneyRequestMessage>(true, [&](auto& m) { m.setType(type); });
}

void BaseScene::progressExchangeChipToCoin(std::string offer) {
    TopLayer::getInstance()->showProcess();
    sendTyped<MpDoXMoneyRequestMessage>(true, [&](auto& m) { m.setItemCode(offer); });
}

void BaseScene::executeGetExchangeRate(const Message& message) {
    ShorechaScene* screen = topUpScreen(m_currentScene);
    if (!screen)
        return;
    TopLayer* top = TopLayer::getInstance();
    top->dialogHidden(-1);
    if (codeOf(message) != 0) {
        top->notificationFromServer(kCardRefused, nullptr, nullptr, nullptr);
        return;
    }
    std::vector<StructXMoney> offers;
    mp::views::readAs<MpLoadXMoneyResponseMessage>(message).getListXMoney(offers);
    screen->setListExchangeRubToCoin(std::move(offers));
    screen->showExchangeItems();
}

void BaseScene::executeExchangeChipToCoin(const Message& message) {
    ShorechaScene* screen = topUpScreen(m_currentScene);
    if (!screen)
        return;
    TopLayer* top = TopLayer::getInstance();
    top->dialogHidden(-1);
    if (codeOf(message) != 0) {
        hub_replies::showServerError(message);
        return;
    }
    top->notificationInClient(48, nullptr, nullptr);
    storeBalances(message);
    UserInfo* user = UserInfo::getInstance();
    screen->setMoney(1, static_cast<int>(user->getBalanceFree()));
    screen->setMoney(2, static_cast<int>(user->getBalanceGold()));
    top->reloadBalanceMiniGames();
}

// --- The gold transfer ---

void BaseScene::progressGetInfoMoneyTranfer() {
    TopLayer::getInstance()->showProcess();
    sendRequest(hub_replies::newRequest(kTransferInfo), true);
}

void BaseScene::progressTranferMoney(StructTranferMoney form) {
    UserInfo* user = UserInfo::getInstance();
    const struct {
        bool fails;
        int code;
    } kChecks[] = {
        {form.receiver.size() < kShortestReceiver, 2},
        {asciiLower(form.receiver) == asciiLower(user->getFullName()), 97},
        {!form.signedInWithFacebook && form.password.empty(), 4},
        {form.amount < kLeastTransfer, 99},
        {user->getBalanceGold() < form.amount, 98},
    };
    TopLayer* top = TopLayer::getInstance();
    for (const auto& check : kChecks) {
        if (check.fails) {
            top->notificationInClient(check.code, nullptr, nullptr);
            return;
        }
    }
    top->showProcess();
    // Only the digest of the password leaves the client, and the token goes last.
    auto* request = new Message(kTransfer);
    request->addString(15, form.receiver);
    request->addUInt32(18, form.amount);
    request->addString(64, form.note);
    request->addString(5, WEncrypt::Md5::md5(form.password));
    request->addString(0, user->getTokenId());
    sendRequest(request, true);
}

void BaseScene::executeGetInfoMoneyTranfer(const Message& message) {
    hub_replies::hideWaiting();
    if (codeOf(message) != 0)
        return;
    UserInfo* user = UserInfo::getInstance();
    uint32_t limit = 0;
    if (message.getUInt32(18, limit))
        user->setBalanceLimitTranfer(limit);
    // The fee is a percentage in the value's low byte.
    uint32_t feeValue = 0;
    if (!message.getUInt32(21, feeValue))
        return;
    const auto fee = static_cast<uint8_t>(feeValue & 0xff);
    user->setExchangeRate(fee);
    if (auto* reward = screenAs<RewardScene>(m_currentScene, kSceneReward))
        reward->showPheTranfer(fee);
    // The older top-up screen's transfer button asked for it: its transfer box opens.
    if (ChacScene* older = olderTopUpScreen(m_currentScene))
        older->btnTranferClicked(false);
}

void BaseScene::executeTranferMoney(const Message& message) {
    hub_replies::hideWaiting();
    if (codeOf(message) != 0) {
        hub_replies::showServerError(message);
        return;
    }
    TopLayer::getInstance()->notificationInClient(73, textOf("txt_err_tranfer_success"), nullptr, nullptr);
    if (!m_currentScene)
        return;
    switch (m_currentScene->getTag()) {
        case kSceneChac:
            static_cast<ChacScene*>(m_currentScene)->resetBoxTranfer();
            break;
        case kSceneShorecha:
        case kSceneReward:
            static_cast<ExchangeScreen*>(m_currentScene)->resetBoxTranfer();
            break;
        default:
            break;
    }
}

// --- The balance-change push ---

void BaseScene::executeBalanceChangeNotify(const Message& message) {
    const auto push = mp::views::readAs<MpBalanceChangeNotifyMessage>(message);
    TopLayer* top = TopLayer::getInstance();
    UserInfo* user = UserInfo::getInstance();
    std::string userName;
    std::string description;
    uint8_t type = 0;
    push.getUsername(userName);
    push.getDescription(description);
    push.getType(type);
    if (!description.empty()) {
        // A notice about the balance: no name is checked and no VIP value changes.
        if (type == kNoticeAsMessage)
            top->notificationInClient(69, description, nullptr, nullptr);
        else if (type == kNoticeAsToast || !top->checkMiniGameIsVisible(MINI_TAI_XIU))
            ToastLayer::getInstance()->push_back(description);
    } else {
        uint32_t vipExp = 0;
        uint32_t vipLevel = 0;
        uint32_t gold = 0;
        const bool hasVipExp = push.getVipExp(vipExp);
        push.getVipLevel(vipLevel);
        const bool hasGold = push.getGoldBalance(gold);
        if (type == kTopUpRefused) {
            // The refusal ends the top-up wait for good: its own 10-second end would follow it
            // with a message that the top-up went through.
            top->notificationFromServer(kCardRefused, nullptr, nullptr, nullptr);
            top->stopActionByTag(TopLayer::kChargeTag);
            top->setIsCharging(false);
            return;
        }
        if (top->getIsCharging()) {
            top->dialogHidden(-1);
            top->setIsCharging(false);
            if (hasGold) {
                const char* key = top->getIsBaseScene() ? "txt_rechac_gem_and_coin_notify_rechac"
                                                        : "txt_rechac_gem_and_coin_notify";
                top->notificationInClient(
                    56, TextFormat::fill(textOf(key), WSupport::convertMoneyAndAddDot(gold)), nullptr,
                    nullptr);
            }
        }
        if (userName == user->getUserName()) {
            if (hasVipExp)
                user->setVipExp(static_cast<int>(vipExp));
            if (static_cast<int64_t>(vipLevel) > user->getVipLevel()) {
                user->setVipLevel(static_cast<int>(vipLevel));
                hub_replies::hideWaiting();
                top->showBoxVip(1, static_cast<int>(vipLevel));
            }
        }
    }
    storeBalances(message);
    // The balances on screen are the stored ones, the same refresh the mini games ask for.
    reloadBalanceForMiniGame();
    top->reloadBalanceMiniGames();
}
