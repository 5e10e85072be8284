// The choices of an enumerated parameter's mirror node: which rows are
// visible, what each role gives, and how a change of either list rebuilds.
#include "gui/controller/ParameterEnumModel.h"

#include "gui/tree/TreeSink.h"
#include "tests/gui/controller/ControllerTestSupport.h"

#include <QSignalSpy>

using namespace ControllerTest;

namespace {

// The uid shared by the scripted parameter, the lookup in the sink and the change signals.
constexpr UID Choice = 20;

// One flag per row in row order, so a comparison also checks the number of rows.
std::vector<bool> visibleFlags(const ParameterEnumModel& model)
{
    std::vector<bool> flags;
    for (int row = 0; row < model.rowCount(); ++row)
        flags.push_back(model.data(model.index(row), ParameterEnumModel::VisibleRole).toBool());
    return flags;
}

class EnumModelTest : public ::testing::Test
{
protected:
    void mirror(const Kivo::EnumItems& all, const Kivo::EnumItems& choosable)
    {
        // Comes before the lists travel as QVariants.
        Kivo::EnumItem::registerMetaTypes();
        source->setRoot(FakeTreeSource::group(
            2, 15, "Program",
            {FakeTreeSource::parameter(Choice, "Mode", 0,
                                       {{Role::AllEnumItems, itemsValue(all)},
                                        {Role::SelectableEnumItems, itemsValue(choosable)}})}));
        sink = std::make_shared<TreeSink>(source.get());
        // The sink gets its nodes through queued deliveries, so the lookup below would find
        // nothing without this.
        deliver();
        ASSERT_TRUE(sink->node(Choice));
        // The model gets a bare pointer to a node that the sink holds. The model is declared after
        // the sink and so destroyed first.
        model = std::make_unique<ParameterEnumModel>(sink->node(Choice).get(), nullptr);
    }

    Kivo::EnumItems all{item(1, "One", "First"), item(2, "Two"), item(3, "Three")};
    std::shared_ptr<FakeTreeSource> source = std::make_shared<FakeTreeSource>();
    std::shared_ptr<TreeSink> sink;
    std::unique_ptr<ParameterEnumModel> model;
};

} // namespace

TEST_F(EnumModelTest, EveryOptionIsARowAndOnlyChoosableOnesAreVisible)
{
    Kivo::EnumItem three = item(3, "Three (now)");
    three.icon = QStringLiteral("i-three");
    mirror(all, {item(1, "One", "First"), three});
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(visibleFlags(*model), (std::vector<bool>{true, false, true}));
    const QModelIndex first = model->index(0);
    EXPECT_EQ(model->data(first, Qt::DisplayRole).toString(), "One");
    EXPECT_EQ(model->data(first, Qt::EditRole).toUInt(), 1u);
    EXPECT_EQ(model->data(first, ParameterEnumModel::SectionRole).toString(), "First");
    // A visible row shows the choosable option's record.
    EXPECT_EQ(model->data(model->index(2), Qt::DisplayRole).toString(), "Three (now)");
    EXPECT_EQ(model->data(model->index(2), Qt::DecorationRole).toString(), "i-three");
    // Row 3 lies past the last row, so the index is invalid and the data must be empty.
    EXPECT_FALSE(model->data(model->index(3), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model->data(first, Qt::ToolTipRole).isValid());
    // Pins the numbers as well as the names of the two roles.
    EXPECT_EQ(model->roleNames().value(257), "section");
    EXPECT_EQ(model->roleNames().value(258), "visible");
}

TEST_F(EnumModelTest, ChoosableOptionsOutOfOrderLeaveLaterMatchesInvisible)
{
    mirror(all, {item(3, "Three"), item(1, "One")});
    // The choosable list is matched in step with the rows. It waits for 3 first, so rows 1 and 2
    // are passed over; row 3 matches, and no row is left for 1.
    EXPECT_EQ(visibleFlags(*model), (std::vector<bool>{false, false, true}));
}

TEST_F(EnumModelTest, AChangeOfEitherListRebuildsWithTheOtherFromTheRows)
{
    mirror(all, {item(1, "One", "First"), item(3, "Three")});
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

    // Only the choosable list: the options stay, the visibility follows.
    emit source->changed(Choice, {{Role::SelectableEnumItems, itemsValue({item(2, "Two")})}});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(visibleFlags(*model), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(model->data(model->index(0), ParameterEnumModel::SectionRole).toString(), "First");

    // Only all options: the visible rows so far stay choosable.
    emit source->changed(Choice, {{Role::AllEnumItems, itemsValue({item(2, "Two"), item(4, "Four")})}});
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(visibleFlags(*model), (std::vector<bool>{true, false}));

    // Neither list: nothing.
    emit source->changed(Choice, {{Role::DisplayValue, QStringLiteral("Two")}});
    // Still 2: a change without either list must not reset the model.
    EXPECT_EQ(resets.count(), 2);
}
