// The gifts screen's daily task list: its rows, their slide-in and the one cell that holds them.
#include <cstdio>
#include <numeric>

#include "account/LuckyScene.h"
#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "overlay/BoxParts.h"

namespace {
using box_parts::text;
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kGreen(0, 255, 0);
constexpr float kSlide = 100;
constexpr double kSlideSeconds = 0.4;
constexpr double kRowDelay = 0.1;

engine::Label* rowLabel(const std::string& content, engine::Vec2 anchor) {
    return box_parts::fontLabel(content, LuckyScene::kCaptionScale, anchor);
}

// The node and its children at one opacity (the children's own opacity is never passed on).
void setOpacityWithChildren(engine::Node* node, uint8_t opacity) {
    node->setOpacity(opacity);
    for (engine::Node* child : node->getChildren())
        child->setOpacity(opacity);
}
}  // namespace

uint64_t LuckyScene::percentOf(uint32_t progress, uint32_t target) {
    // The product is taken in 64 bits: a progress of 50,000,000 times 100 no longer fits in 32.
    // The division rounds down, so 2 of 3 gives 66, and a progress beyond the target gives more
    // than 100.
    return target == 0 ? 0 : uint64_t{progress} * 100 / target;
}

// Ends the wait begun by openTasks() and replaces the whole list. An empty list leaves an empty
// table with the menu still hidden, and back then returns to the menu.
void LuckyScene::updateListTask(std::vector<StructTaskInfo> tasks) {
    note("updateListTask(" + std::to_string(tasks.size()) + ")");
    m_spinner->setVisible(false);
    m_table->setVisible(true);
    clearData();
    std::vector<engine::Node*> added;
    for (const StructTaskInfo& task : tasks)
        added.push_back(addNewTask(task));
    onReload();
    // The slide is set up after the last onReload(), which puts each row at its final place and
    // would undo the shift. The target is read from there, then the row moves 100 to the left and
    // turns transparent. Row 3 starts after 0.3 seconds and arrives at 0.7.
    for (size_t k = 0; k < added.size(); ++k) {
        engine::Node* row = added[k];
        const float x = row->getContentSize().width / 2;
        const float y = row->getPositionY();
        row->setPositionX(x - kSlide);
        setOpacityWithChildren(row, 0);
        row->runAction(engine::Sequence::create(
            {engine::DelayTime::create(static_cast<double>(k) * kRowDelay),
             engine::Spawn::create({engine::MoveTo::create(kSlideSeconds, engine::Vec2(x, y)),
                                    engine::FadeIn::create(kSlideSeconds)})}));
        // The children need fades of their own, as the row's opacity does not reach them. Their
        // delays count from the same moment as the rows', by place within the row: the third child
        // of any row starts after 0.2 seconds.
        const std::vector<engine::Node*> children = row->getChildren();
        for (size_t j = 0; j < children.size(); ++j) {
            children[j]->runAction(
                engine::Sequence::create({engine::DelayTime::create(static_cast<double>(j) * kRowDelay),
                                          engine::FadeIn::create(kSlideSeconds)}));
        }
    }
}

engine::Node* LuckyScene::addNewTask(const StructTaskInfo& task) {
    WSprite* row = box_parts::centred(WSprite::create("view_mail_length.png"));
    const std::string id = std::to_string(task.taskId);
    m_content->addChild(row);
    // The name is the key by which completeTask() finds the row again.
    row->setName(id);
    const engine::Size rowSize = row->getContentSize();

    // With both rewards the two texts are joined by a comma, free first; with neither, the text
    // stays empty.
    std::string reward;
    if (task.rewardFree != 0)
        reward = TextFormat::fill(text("txt_complete_task_reward_coin"),
                                  WSupport::convertMoneyAndAddDot(task.rewardFree));
    if (task.rewardGold != 0) {
        if (!reward.empty())
            reward += ",";
        reward += TextFormat::fill(text("txt_complete_task_reward_gold"),
                                   WSupport::convertMoneyAndAddDot(task.rewardGold));
    }

    // Gold decides the picture ahead of free. Without a reward the number comes from the rows
    // already in the list, as this one is not yet counted: the first row gets 2, the third gets 4.
    int iconNumber = static_cast<int>(m_rows.size()) + 2;
    if (task.rewardGold != 0)
        iconNumber = 2;
    else if (task.rewardFree != 0)
        iconNumber = 1;
    char picture[32];
    std::snprintf(picture, sizeof picture, "img_task_%d.png", iconNumber);
    WSprite* icon = box_parts::centred(WSprite::create(picture));
    const engine::Vec2 iconAt(icon->getContentSize().width / 2 + 10, rowSize.height / 2);
    icon->setPosition(iconAt);
    row->addChild(icon);

    engine::Label* name = rowLabel(task.name, engine::Vec2(0, 0.5f));
    name->setPosition(iconAt.x + icon->getContentSize().width / 2 + 10, iconAt.y);
    row->addChild(name);
    engine::Label* rewardLabel =
        rowLabel(TextFormat::fill(text("txt_complete_task_reward1"), reward), engine::Vec2(0, 0.5f));
    rewardLabel->setColor(kYellow);
    // Follows the name's scaled width: a name starting at 80 with a content width of 300 ends at
    // 80 + 300 * 0.4 = 200, so the reward starts at 202.
    rewardLabel->setPosition(name->getPositionX() + name->getContentSize().width * kCaptionScale + 2,
                             iconAt.y);
    row->addChild(rewardLabel);

    if (task.state == kTaskDone) {
        WButtonSprite* get = box_parts::centred(WButtonSprite::create("btn_get_reward.png", ""));
        // The button's right edge lies 25 inside the row, where the status text of other rows ends
        // too. In a row 700 wide, a button of 100 has its centre at 625.
        get->setPosition(rowSize.width - 25 - get->getContentSize().width / 2, iconAt.y);
        get->enableOpacity(true);
        get->enableSwallow(false);
        get->registerTouch();
        // The id is captured by value, because the task belongs to the caller's list and is gone
        // by the time the button is touched.
        get->setOnTouchFunc([this, id] {
            box_parts::clickSound();
            if (m_FuncGetReward)
                m_FuncGetReward(id);
        });
        row->addChild(get, 0, kRewardButtonTag);
    } else {
        engine::Label* status = rowLabel("", engine::Vec2(1, 0.5f));
        status->setPosition(rowSize.width - 25, iconAt.y);
        if (task.state == kTaskDoing) {
            status->setString(
                TextFormat::fill(text("txt_doing_task"), percentOf(task.progress, task.target)));
            status->setColor(kYellow);
        } else {
            WXmlReader::getInstance()->setTextOf(status, "txt_complete_task");
            status->setColor(kGreen);
        }
        row->addChild(status);
    }

    // m_rows and m_rowHeights share their indexes, so they are extended together here and emptied
    // together in clearData(). m_rows holds plain pointers; the rows belong to m_content.
    m_rows.push_back(row);
    m_rowHeights.push_back(rowSize.height);
    onReload();
    return row;
}

void LuckyScene::completeTask(std::string taskId) {
    note("completeTask(" + taskId + ")");
    for (engine::Node* row : m_rows) {
        if (row->getName() != taskId)
            continue;
        // The tag marks the reward button, so a row that was built with a status text instead is
        // passed over.
        engine::Node* get = row->getChildByTag(kRewardButtonTag);
        if (!get)
            continue;
        get->setVisible(false);
        engine::Label* done = rowLabel("", engine::Vec2(1, 0.5f));
        WXmlReader::getInstance()->setTextOf(done, "txt_complete_task");
        done->setColor(kGreen);
        // The button's right edge is where the text ends: with its centre at 625 and a width of
        // 100 that is 675, the same place addNewTask() gives a status in a row 700 wide.
        done->setPosition(get->getPositionX() + get->getContentSize().width / 2, get->getPositionY());
        row->addChild(done);
    }
}

void LuckyScene::clearData() {
    // The pointers are dropped before the rows themselves are removed, so m_rows does not hold
    // nodes that are gone. The reload then gives the table a cell of height 0.
    m_rows.clear();
    m_rowHeights.clear();
    m_content->removeAllChildren();
    onReload();
}

void LuckyScene::onReload() {
    float y = 0;
    // y grows upwards, so the rows are placed from the last to the first and the first task ends
    // on top. Two rows of 60 get their centres at 30 for the last and 60 + 5 + 30 = 95 for the
    // first.
    for (size_t i = m_rows.size(); i-- > 0;) {
        engine::Node* row = m_rows[i];
        row->setPosition(row->getContentSize().width / 2, y + m_rowHeights[i] / 2);
        y += m_rowHeights[i] + kRowGap;
    }
    if (m_table)
        m_table->reloadData();
}

// The height must match the stacking in onReload(), which adds one gap for each row, the top one
// included: two rows of 60 give 130. The width is the whole cell's, as m_content is centred within
// it.
engine::Size LuckyScene::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    const float rows = std::accumulate(m_rowHeights.begin(), m_rowHeights.end(), 0.0f);
    return engine::Size(m_cellSize.width, rows + kRowGap * static_cast<float>(m_rowHeights.size()));
}

engine::TableViewCell* LuckyScene::tableCellAtIndex(engine::TableView* table, ssize_t) {
    // The one cell is the screen's own: the table hands it back on every reload.
    if (engine::TableViewCell* free = table->dequeueCell())
        return free;
    // Reached while the table has no cell to give back. The cell already carries m_content, so
    // changed rows show without filling it again, and m_cell keeps it alive whatever the table
    // does with it.
    return m_cell.get();
}
