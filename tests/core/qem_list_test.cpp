// Nodes, lists, named lists, the object stream form and the class-id table.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_id_list.h"
#include "core/id_list.h"
#include "core/load_save.h"
#include "core/qem_list.h"
#include "core/recreate.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "temp_dir.h"

namespace {

// A node that counts how many of its kind are alive.
struct CountedNode : TQemNode {
    // Shared by every CountedNode; tests reset it to 0 before counting.
    static inline int alive = 0;
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
};

// A registered class with a body: a 16-bit value after the id byte.
struct ValueNode : TIDNode {
    int16_t Value = 0;
    void Load(platform::Stream& Stream) override {
        TIDNode::Load(Stream);
        ReadSmallInt(Stream, Value);
    }
    void Save(platform::Stream& Stream) override {
        TIDNode::Save(Stream);
        WriteSmallInt(Stream, Value);
    }
};

// A named node that records the list that adopted it.
struct OwnedNode : TIDNode {
    explicit OwnedNode(const char* Name) : TIDNode(Name) {}
    TGameIDList* Owner = nullptr;
    void AdoptedBy(TGameIDList* List) override { Owner = List; }
};

// Walks forward from Next(nullptr), the head, and backward from Prev(nullptr), the tail. Both
// orders must match, and head and tail must be null together.
std::vector<TQemNode*> Walk(const TQemList& List) {
    std::vector<TQemNode*> nodes;
    for (TQemNode* n = List.Next(nullptr); n; n = List.Next(n)) nodes.push_back(n);
    std::vector<TQemNode*> back;
    for (TQemNode* n = List.Prev(nullptr); n; n = List.Prev(n)) back.insert(back.begin(), n);
    EXPECT_EQ(nodes, back) << "forward and backward walks differ";
    EXPECT_EQ(List.Head == nullptr, List.Tail == nullptr);
    if (List.Head) {
        EXPECT_EQ(List.Head->Prev, nullptr);
        EXPECT_EQ(List.Tail->Next, nullptr);
    }
    return nodes;
}

std::vector<uint8_t> Saved(TQemList& List) {
    platform::MemoryStream s;
    List.Save(s);
    return s.Bytes();
}

class QemListTest : public ::testing::Test {
  protected:
    // The list deletes the nodes it holds, as ClearAndDestroyFreeEveryNode shows. The destructor
    // frees only the nodes a test left outside it.
    QemListTest() {
        for (auto*& n : nodes) n = new TQemNode;
    }
    // Nodes handed to a list belong to it; the ones still out are freed here.
    ~QemListTest() override {
        for (TQemNode* n : nodes) {
            if (!list.Contains(n)) delete n;
        }
    }
    TQemList list;
    TQemNode* nodes[4];
};

// Traced: [b], then [a b] after Push, then [a b d], then [a b c d]. Every call with a null node
// changes nothing.
TEST_F(QemListTest, PushAppendAndInsertAfterKeepTheLinksConsistent) {
    auto [a, b, c, d] = nodes;
    list.Append(b);
    list.Push(a);
    list.InsertAfter(b, d);  // after the tail: appended
    list.InsertAfter(b, c);  // between b and d
    list.InsertAfter(nullptr, nullptr);
    list.InsertAfter(a, nullptr);  // nothing
    list.Push(nullptr);
    list.Append(nullptr);
    EXPECT_EQ(Walk(list), (std::vector<TQemNode*>{a, b, c, d}));
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(QemListTest, InsertAfterNilPushes) {
    auto [a, b, c, d] = nodes;
    list.Append(a);
    list.InsertAfter(nullptr, b);
    EXPECT_EQ(Walk(list), (std::vector<TQemNode*>{b, a}));
    (void)c, (void)d;
}

// Positions count from 1; Nth gives null outside 1 to Count, and IndexOf gives 0 for an absent or
// null node.
TEST_F(QemListTest, NthCountsFromOneAndIsNilOutsideTheList) {
    auto [a, b, c, d] = nodes;
    for (auto* n : {a, b, c}) list.Append(n);
    EXPECT_EQ(list.Nth(0), nullptr);
    EXPECT_EQ(list.Nth(-1), nullptr);
    EXPECT_EQ(list.Nth(1), a);
    EXPECT_EQ(list.Nth(3), c);
    EXPECT_EQ(list.Nth(4), nullptr);
    EXPECT_EQ(list.IndexOf(c), 3);
    EXPECT_EQ(list.IndexOf(d), 0);
    EXPECT_EQ(list.IndexOf(nullptr), 0);
    EXPECT_TRUE(list.Contains(b));
    EXPECT_FALSE(list.Contains(d));
}

TEST_F(QemListTest, EmptyListWalksAndPopsGiveNil) {
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Next(nullptr), nullptr);
    EXPECT_EQ(list.Prev(nullptr), nullptr);
    EXPECT_EQ(list.PopFirst(), nullptr);
    EXPECT_EQ(list.PopLast(), nullptr);
    list.Unlink(nullptr);
    EXPECT_EQ(list.Count(), 0);
}

// Unlink and both pops clear the returned node's links, so it can go into another list.
TEST_F(QemListTest, PopAndUnlinkHandNodesBackWithClearedLinks) {
    auto [a, b, c, d] = nodes;
    for (auto* n : {a, b, c, d}) list.Append(n);
    list.Unlink(b);  // from the middle
    EXPECT_EQ(b->Next, nullptr);
    EXPECT_EQ(b->Prev, nullptr);
    EXPECT_EQ(list.PopFirst(), a);
    EXPECT_EQ(a->Next, nullptr);
    EXPECT_EQ(list.PopLast(), d);
    EXPECT_EQ(d->Prev, nullptr);
    list.Unlink(nullptr);
    EXPECT_EQ(Walk(list), (std::vector<TQemNode*>{c}));
    list.Unlink(c);  // the only node
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Tail, nullptr);
}

TEST(QemList, ClearAndDestroyFreeEveryNode) {
    CountedNode::alive = 0;
    {
        TQemList list;
        for (int i = 0; i < 3; ++i) list.Append(new CountedNode);
        list.Clear();
        EXPECT_EQ(CountedNode::alive, 0);
        EXPECT_TRUE(list.IsEmpty());
        list.Push(new CountedNode);
        list.Push(new CountedNode);
    }
    EXPECT_EQ(CountedNode::alive, 0);
}

// The node count is stored in two bytes, low byte first, as the 3, 0 in ListRoundTripsMixedNodes
// shows. Load replaces the list, deleting the nodes it held.
TEST(QemList, EmptyListIsSavedAsTwoZeroBytesAndLoadingThemFreesOldNodes) {
    TQemList list;
    EXPECT_EQ(Saved(list), Bytes({0, 0}));
    CountedNode::alive = 0;
    list.Append(new CountedNode);
    list.Append(new CountedNode);
    platform::MemoryStream s(Bytes({0, 0}));
    list.Load(s);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST(IDNode, NameIsUpperCasedAndStreamedAsShortText) {
    TQemList list;
    list.Append(new TIDNode("Hall b"));
    auto* node = static_cast<TIDNode*>(list.Head);
    EXPECT_EQ(node->ID, "HALL B");
    EXPECT_EQ(node->Kind, 1);
    // The bytes are the count 1, 0; the kind 1; the length 6; and the name in capitals.
    EXPECT_EQ(Saved(list), Bytes({1, 0, 1, 6, 0x48, 0x41, 0x4C, 0x4C, 0x20, 0x42}));

    // RecreateNode reads the kind byte and then the body that kind's class reads.
    platform::MemoryStream s(Bytes({1, 6, 0x48, 0x41, 0x4C, 0x4C, 0x20, 0x42}));
    std::unique_ptr<TQemNode> back = RecreateNode(s);
    auto* idNode = dynamic_cast<TIDNode*>(back.get());
    ASSERT_NE(idNode, nullptr);
    EXPECT_EQ(idNode->Kind, 1);
    EXPECT_EQ(idNode->ID, "HALL B");
}

TEST(IDNode, OnlyAsciiLettersChangeCase) {
    EXPECT_EQ(TIDNode("a-z\xe4_9").ID, "A-Z\xe4_9");
}

// Only the constructor capitalizes; a loaded name stays as stored.
TEST(IDNode, LoadKeepsTheNameAsRead) {
    platform::MemoryStream s(Bytes({1, 2, 'h', 'i'}));
    auto node = RecreateNode(s);
    EXPECT_EQ(static_cast<TIDNode*>(node.get())->ID, "hi");
}

TEST(IDList, FindIgnoresCaseAndTheNodeNearerTheHeadWins) {
    TIDList list;
    EXPECT_EQ(list.Find("hall b"), nullptr);
    auto* first = new TIDNode("Hall b");
    list.Append(new TIDNode("Kitchen"));
    list.Append(first);
    list.Append(new TIDNode("HALL B"));
    EXPECT_EQ(list.Find("hall b"), first);
    EXPECT_EQ(list.Find("cellar"), nullptr);
}

// "A" is found at the head before the plain node is reached. Looking for "B" must pass the plain
// node, and that throws.
TEST(IDList, FindAndAdoptThingsRefuseNodesThatAreNotNamed) {
    TGameIDList list;
    list.Append(new TIDNode("A"));
    list.Append(new TQemNode);
    EXPECT_EQ(list.Find("A"), list.Head);
    EXPECT_THROW(list.Find("B"), platform::InvalidCastException);
    EXPECT_THROW(list.AdoptThings(), platform::InvalidCastException);
}

TEST(GameIDList, AdoptThingsHandsEveryNodeItsList) {
    TGameIDList list;
    auto* a = new OwnedNode("a");
    auto* b = new OwnedNode("b");
    list.Append(a);
    list.Append(new TIDNode("plain"));
    list.Append(b);
    list.AdoptThings();
    EXPECT_EQ(a->Owner, &list);
    EXPECT_EQ(b->Owner, &list);
}

// A length of 256 stored in one byte would become 0 and read back as empty, so the writers cap
// every text at 255.
TEST(QemNode, LongShortTextsAreCutTo255AndNeverWrapToEmpty) {
    // Both writers of short strings: a length of 256 or 300 is kept as its first 255 characters.
    using Writer = void (*)(platform::Stream&, const std::string&);
    const Writer writers[] = {TQemNode::WriteShortText, WriteShortStr};
    const size_t lengths[][2] = {{255, 255}, {256, 255}, {300, 255}, {511, 255}};
    for (Writer write : writers) {
        for (const auto& [length, kept] : lengths) {
            platform::MemoryStream s;
            write(s, std::string(length, 'x'));
            ASSERT_EQ(size_t(s.Size()), 1 + kept) << length;
            s.SetPosition(0);
            std::string back;
            TQemNode::ReadShortText(s, back);
            EXPECT_EQ(back, std::string(kept, 'x')) << length;
        }
    }
}

class ClassTableTest : public ::testing::Test {
  protected:
    // Registered classes would otherwise stay in the table for later tests.
    ~ClassTableTest() override { ClearNodeClasses(); }
};

TEST_F(ClassTableTest, UnregisteredAndOutOfTableIdsReadBackAsNil) {
    // Ids 2, 17 and 33 lie inside the table but have no class, while 34 and 255 lie outside it.
    // The body bytes 9 9 stay unread.
    for (int id : {2, 17, 33, 34, 255}) {
        platform::MemoryStream s(Bytes({id, 9, 9}));
        EXPECT_EQ(RecreateNode(s), nullptr) << id;
        EXPECT_EQ(s.Position(), 1) << "only the id byte is read for " << id;
    }
}

TEST_F(ClassTableTest, RegisteredClassIsRecreatedWithItsBody) {
    RegisterNodeClass<ValueNode>(cidFrameSet);
    ValueNode original;
    original.Kind = cidFrameSet;
    original.ID = "WAVE";
    original.Value = -3;
    platform::MemoryStream s;
    original.Save(s);
    // 30 is the kind byte for cidFrameSet, followed by the length 4, WAVE, and -3 as FD FF.
    EXPECT_EQ(s.Bytes(), Bytes({30, 4, 'W', 'A', 'V', 'E', 0xFD, 0xFF}));
    s.SetPosition(0);
    auto node = RecreateNode(s);
    auto* back = dynamic_cast<ValueNode*>(node.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Kind, cidFrameSet);
    EXPECT_EQ(back->ID, "WAVE");
    EXPECT_EQ(back->Value, -3);

    // After the table is cleared, the same bytes no longer name a class and give null.
    ClearNodeClasses();
    s.SetPosition(0);
    EXPECT_EQ(RecreateNode(s), nullptr);
}

// Ids 0 and 1 are taken by the built-in node classes, so NodeClass finds them without any
// registration.
TEST_F(ClassTableTest, OnlyIdsTwoToThirtyThreeCanBeRegistered) {
    for (int id : {0, 1, 34, 200}) {
        EXPECT_THROW(RegisterNodeClass<ValueNode>(static_cast<uint8_t>(id)), std::invalid_argument);
    }
    EXPECT_THROW(RegisterNodeClass(5, nullptr), std::invalid_argument);
    EXPECT_NE(NodeClass(0), nullptr);
    EXPECT_NE(NodeClass(1), nullptr);
    EXPECT_EQ(NodeClass(5), nullptr);
}

TEST_F(ClassTableTest, ListRoundTripsMixedNodes) {
    RegisterNodeClass<ValueNode>(cidHitBox);
    TQemList list;
    list.Append(new TQemNode);
    list.Append(new TIDNode("door"));
    auto* v = new ValueNode;
    v->Kind = cidHitBox;
    v->ID = "BOX";
    v->Value = 513;
    list.Append(v);
    std::vector<uint8_t> bytes = Saved(list);
    // The bytes are the count 3, 0; a plain node of kind 0 with no body; "DOOR" with kind 1; and
    // kind 2 "BOX". 513 is 0x0201, so it is stored as 1, 2.
    EXPECT_EQ(bytes, Bytes({3, 0, 0, 1, 4, 'D', 'O', 'O', 'R', 2, 3, 'B', 'O', 'X', 1, 2}));

    platform::MemoryStream s(bytes);
    auto back = TQemList::CreateFromStream(s);
    ASSERT_EQ(back->Count(), 3);
    EXPECT_EQ(back->Nth(1)->Kind, 0);
    EXPECT_EQ(static_cast<TIDNode*>(back->Nth(2))->ID, "DOOR");
    EXPECT_EQ(static_cast<ValueNode*>(back->Nth(3))->Value, 513);
    EXPECT_EQ(Saved(*back), bytes);
}

TEST_F(ClassTableTest, UnknownIdInASavedListAddsNoNodeForThatEntry) {
    // Three entries: a plain node, id 40 (skipped, its body is not), another plain node.
    platform::MemoryStream s(Bytes({3, 0, 0, 40, 0}));
    TQemList list;
    list.Load(s);
    // The unknown entry yields no node, and its unread body byte 0 is read as the third entry.
    EXPECT_EQ(list.Count(), 2);
}

// The count 5 is followed by one whole named node, "AB". The next node claims 9 characters but
// only 'C' follows, so Load throws and the first node stays.
TEST_F(ClassTableTest, TruncatedListRaisesAndKeepsWhatWasRead) {
    platform::MemoryStream s(Bytes({5, 0, 1, 2, 'A', 'B', 1, 9, 'C'}));
    TQemList list;
    EXPECT_THROW(list.Load(s), platform::StreamException);
    EXPECT_EQ(list.Count(), 1);
    platform::MemoryStream shortCount(Bytes({5}));
    // A count needs two bytes. The list is emptied before the count fails, so the node from the
    // last load is gone.
    EXPECT_THROW(list.Load(shortCount), platform::StreamException);
    EXPECT_TRUE(list.IsEmpty());
}

// A list that holds named nodes only.
class NamedList : public TQemList {
  public:
    bool Accepts(const TQemNode& Node) const override { return IsNodeOf<TIDNode>(Node); }
};

// A registered node that holds a list of any nodes (as a book holds its pages).
struct BoxNode : TQemNode {
    // The body is an inner list alone, so each level in the nested bytes is kind, count 1, 0.
    TQemList Inner;
    void Load(platform::Stream& Stream) override { Inner.Load(Stream); }
};

TEST_F(ClassTableTest, ListsAndReadersRefuseNodesOfAnotherClassBeforeTheirBody) {
    // A named node, then a plain one: the plain one is refused, with its body unread.
    platform::MemoryStream s(Bytes({2, 0, 1, 1, 'A', 0, 7}));
    NamedList list;
    EXPECT_THROW(list.Load(s), platform::InvalidCastException);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(s.Position(), 6);

    platform::MemoryStream plain(Bytes({0}));
    EXPECT_THROW(RecreateNodeOf<TIDNode>(plain), platform::InvalidCastException);
    platform::MemoryStream unknown(Bytes({40}));
    EXPECT_THROW(RecreateNodeOf<TIDNode>(unknown), platform::InvalidCastException);
    platform::MemoryStream named(Bytes({1, 1, 'B'}));
    EXPECT_EQ(RecreateNodeOf<TIDNode>(named)->ID, "B");
}

TEST_F(ClassTableTest, NodesNestedDeeperThanAnyGameAreRefusedWithoutRunningOutOfStack) {
    RegisterNodeClass<BoxNode>(cidBook);
    // Depth boxes, each holding one node, end in a plain node, so kMaxRecreateDepth - 1 boxes give
    // kMaxRecreateDepth nodes in all.
    auto nested = [](int Depth) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < Depth; ++i) bytes.insert(bytes.end(), {cidBook, 1, 0});
        bytes.push_back(cidQemNode);
        return bytes;
    };
    platform::MemoryStream deep(nested(100000));
    EXPECT_THROW(RecreateNode(deep), platform::StreamException);
    // The limit leaves room for every real nesting, and a refused load leaves no count behind.
    platform::MemoryStream allowed(nested(kMaxRecreateDepth - 1));
    EXPECT_NE(RecreateNode(allowed), nullptr);
    EXPECT_EQ(allowed.Position(), allowed.Size());
}

}  // namespace
