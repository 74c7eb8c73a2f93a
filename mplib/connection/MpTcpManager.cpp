// The one-shot sender. It lives through its per-frame schedule and its own reference; finishing
// unschedules it and withdraws its resolver request first, so nothing can call it afterwards.
#include "mplib/connection/MpTcpManager.h"

#include <utility>

#include "engine/Stage.h"
#include "mplib/connection/MpManager.h"
#include "state/Config.h"

using mp::protocol::MpClient;
using mp::protocol::MpMessage;

MpTcpManager::MpTcpManager() : m_client(std::make_unique<MpClient>()) {}

MpTcpManager::~MpTcpManager() {
    if (engine::Stage* stage = engine::Stage::existing())
        stage->scheduler().unscheduleAll(this);
}

MpTcpManager* MpTcpManager::create() {
    // The reference the sender starts with is its own; finish() gives it up.
    auto* sender = new MpTcpManager();
    sender->_connect();
    return sender;
}

void MpTcpManager::_connect() {
    const unsigned short port = configuration::Config::getHostPort();
    configuration::Config::getInstance()->getIpByHost(configuration::Config::getHostIp(), this,
                                                      [this, port](const std::string& address) {
                                                          // No address: stay unconnected; the sends keep
                                                          // failing until the life time ends.
                                                          if (!address.empty())
                                                              m_client->connect(address, port);
                                                      });
}

void MpTcpManager::sendMessage(MpMessage* message, bool awaitReply) {
    m_messages.emplace_back(message);
    m_awaitReply = awaitReply;
    engine::Stage::instance().scheduler().scheduleUpdate(this, [this](float dt) { update(dt); });
}

void MpTcpManager::update(float) {
    if (m_finished || m_stepClock.getDelayMilisecond() < kStepSeconds)
        return;
    m_stepClock.start();
    if (m_lifeClock.getDelayMilisecond() > kLifeSeconds) {
        finish();
        return;
    }
    while (!m_messages.empty()) {
        if (!m_messages.front()) {
            m_messages.pop_front();
            continue;
        }
        if (!m_client->sendMessage(m_messages.front().get())) {
            // Also what completes a connect in progress; the message stays first in line.
            m_client->isReady();
            return;
        }
        m_messages.pop_front();
    }
    if (MpMessage* received = m_client->getMessage()) {
        MpManager::getInstance()->push_back(received);
        m_awaitReply = false;
    }
    if (!m_awaitReply)
        finish();
}

void MpTcpManager::finish() {
    if (m_finished)
        return;
    m_finished = true;
    engine::Stage::instance().scheduler().unscheduleUpdate(this);
    configuration::Config::getInstance()->forgetAsker(this);
    release();
}
