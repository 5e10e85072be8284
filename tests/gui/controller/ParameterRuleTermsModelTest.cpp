// The rule-term rows of a rule cell's mirror node: the columns and flags of
// each term, which rows a change marks as updated, and when the model resets.
#include "gui/controller/ParameterRuleTermsModel.h"

#include "gui/tree/TreeSink.h"
#include "tests/gui/controller/ControllerTestSupport.h"

#include <QSignalSpy>

using namespace ControllerTest;
using Model = ParameterRuleTermsModel;
using Kivo::ControlIO::RuleTerm;

namespace {

constexpr UID Cell = 20;

class RuleTermsModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The terms travel inside a QVariant, so their type is registered before the first
        // termsValue() below.
        qRegisterMetaType<std::vector<RuleTerm>>("std::vector<Kivo::ControlIO::RuleTerm>");
        source->setRoot(FakeTreeSource::group(
            2, 15, "Program", {FakeTreeSource::parameter(Cell, "Rules", 0, {{Role::RuleTerms, termsValue(terms)}})}));
        sink = std::make_shared<TreeSink>(source.get());
        // The sink has no nodes until the root is delivered, and the model is built on the cell's
        // node, so this has to come before the lookup.
        deliver();
        ASSERT_TRUE(sink->node(Cell));
        model = std::make_unique<Model>(sink->node(Cell).get(), nullptr);
    }

    // Sends the change signal by itself. Editing the terms member does not reach the model until
    // the result is announced here.
    void announce(const QVariant& value) { emit source->changed(Cell, {{Role::RuleTerms, value}}); }
    // One mark per row, so comparing with an expected list checks the row count as well.
    std::vector<bool> updatedMarks() const
    {
        std::vector<bool> marks;
        for (int row = 0; row < model->rowCount(); ++row)
            marks.push_back(model->data(model->index(row), Model::IsUpdated).toBool());
        return marks;
    }

    // Three terms: "Input one" > "Drive", "Input two" > "Horn", and an output alone.
    std::vector<RuleTerm> terms{term({{"Input one", "Input two"}, {}, {"Drive", "Horn"}}, {0, -1, 0}),
                                term({{"Input one", "Input two"}, {}, {"Drive", "Horn"}}, {1, -1, 1}),
                                term({{}, {}, {"Drive", "Horn"}, {"Fast", "Slow"}}, {-1, -1, 0, -2})};
    // The order of these three members matters: they are destroyed in reverse. The model was given
    // a raw pointer to a node and the sink a raw pointer to the source, so each goes before what
    // it was built on.
    std::shared_ptr<FakeTreeSource> source = std::make_shared<FakeTreeSource>();
    std::shared_ptr<TreeSink> sink;
    std::unique_ptr<Model> model;
};

} // namespace

TEST_F(RuleTermsModelTest, RowsCarryEachTermsListsIndexesAndFlags)
{
    // The model already shows the terms from SetUp(), so the flags become visible through a change
    // and not through construction.
    terms[2].isRestricted = true;
    terms[2].isReadOnly = true;
    announce(termsValue(terms));
    ASSERT_EQ(model->rowCount(), 3);
    const QModelIndex first = model->index(0);
    EXPECT_EQ(model->data(first, Model::ConditionSelectionList1).toStringList(), (QStringList{"Input one", "Input two"}));
    EXPECT_EQ(model->data(first, Model::ConditionSelectionList1CurrentIndex).toInt(), 0);
    // Index -1 goes with the empty second condition list: there is no entry to point at.
    EXPECT_EQ(model->data(first, Model::ConditionSelectionList2CurrentIndex).toInt(), -1);
    EXPECT_EQ(model->data(first, Model::OutputSelectionList1).toStringList(), (QStringList{"Drive", "Horn"}));
    const QModelIndex third = model->index(2);
    EXPECT_EQ(model->data(third, Model::OutputSelectionList2).toStringList(), (QStringList{"Fast", "Slow"}));
    // The index -2 is handed on as it is and not reduced to -1. The third output list, which the
    // term does not set, reads as -1.
    EXPECT_EQ(model->data(third, Model::OutputSelectionList2CurrentIndex).toInt(), -2);
    EXPECT_EQ(model->data(third, Model::OutputSelectionList3CurrentIndex).toInt(), -1);
    EXPECT_TRUE(model->data(third, Model::IsRestricted).toBool());
    EXPECT_FALSE(model->data(third, Model::IsHidden).toBool());
    EXPECT_TRUE(model->data(third, Model::IsReadOnly).toBool());

    // Outside the rows or the roles: nothing.
    EXPECT_FALSE(model->data(model->index(3), Model::IsUpdated).isValid());
    EXPECT_FALSE(model->data(QModelIndex(), Model::IsUpdated).isValid());
    // IsUpdated is 269, the last of the model's roles, so 270 is the first number past them.
    EXPECT_FALSE(model->data(first, Model::IsUpdated + 1).isValid());
    const QHash<int, QByteArray> names = model->roleNames();
    // Numbers are pinned together with names: the model's own roles start at 256, which is
    // Qt::UserRole, and Qt's standard names such as "display" stay available beside them.
    EXPECT_EQ(names.value(256), "ConditionSelectionList1");
    EXPECT_EQ(names.value(265), "OutputSelectionList3CurrentIndex");
    EXPECT_EQ(names.value(269), "IsUpdated");
    EXPECT_EQ(names.value(Qt::DisplayRole), "display");
}

TEST_F(RuleTermsModelTest, AChangedTermIsTheOnlyUpdatedRowUntilTheNextChange)
{
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
    // A fresh model marks nothing, although none of its terms was shown before: marks come from
    // comparing a change with the terms it replaces.
    EXPECT_EQ(updatedMarks(), (std::vector<bool>{false, false, false}));

    // The output of the third term (row 2) becomes the horn.
    terms[2].outputSelectionList1CurrentIndex = 1;
    announce(termsValue(terms));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(updatedMarks(), (std::vector<bool>{false, false, true}));
    // Before the reset every row lost its old mark.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changes.at(0).at(1).toModelIndex().row(), 2);
    EXPECT_EQ(changes.at(0).at(2).value<QVector<int>>(), QVector<int>{Model::IsUpdated});

    // A deleted first term: what remains was there before, nothing is new.
    terms.erase(terms.begin());
    announce(termsValue(terms));
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(updatedMarks(), (std::vector<bool>{false, false}));
}

TEST_F(RuleTermsModelTest, OnlyADifferentListOfTermsResetsAndOnlyNewChoicesMark)
{
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    struct Case
    {
        const char* what;
        std::function<void(std::vector<RuleTerm>&)> edit;
        int resets;
        std::vector<bool> marks;
    };
    const std::vector<Case> cases{
        {"the same terms again", [](std::vector<RuleTerm>&) {}, 0, {false, false, false}},
        // The entry lists gain an entry but every term shows the same choices.
        {"a longer entry list with the same choices",
         [](std::vector<RuleTerm>& t) {
             // The entry is appended, so the current indexes still point at the same texts: index
             // 0 stays "Drive" in a list grown from two entries to three. The list differs, hence
             // one reset, but no choice does, hence no mark.
             for (RuleTerm& each : t)
                 each.outputSelectionList1.push_back({9, "Lights", 0, 0, 0, std::nullopt});
         },
         1, {false, false, false}},
        {"a new term at the end",
         [](std::vector<RuleTerm>& t) { t.push_back(term({{"Input two"}, {}, {"Lights"}}, {0, -1, 0})); }, 1,
         {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that each case counts its own resets.
        resets.clear();
        std::vector<RuleTerm> next = terms;
        c.edit(next);
        announce(termsValue(next));
        EXPECT_EQ(resets.count(), c.resets);
        EXPECT_EQ(updatedMarks(), c.marks);
        // The cases build on each other: the last one starts from the lengthened entry lists and
        // adds a fourth term to them.
        terms = next;
    }
}

TEST_F(RuleTermsModelTest, AChangeWithoutTermsLeavesTheRows)
{
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    // First a change that lacks the terms role, then one that has the role with a value of another
    // type. Neither may be taken for an empty list of terms, which would clear the rows.
    emit source->changed(Cell, {{Role::DisplayValue, QStringLiteral("3 rules")}});
    announce(QVariant(QStringLiteral("not terms")));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model->rowCount(), 3);
}
