// The class-id table and RecreateNode.
#include "core/recreate.h"

#include <array>
#include <stdexcept>

#include "core/id_list.h"
#include "core/load_save.h"
#include "platform/exception.h"

namespace {
std::unique_ptr<TQemNode> MakeQemNode() {
    return std::make_unique<TQemNode>();
}
std::unique_ptr<TQemNode> MakeIDNode() {
    return std::make_unique<TIDNode>();
}

// Built on first use, so registering works before or after any other static setup; every entry
// starts nil and the index is the class id.
std::array<TNodeFactory, cidLastClassID + 1>& Table() {
    static std::array<TNodeFactory, cidLastClassID + 1> table{};
    return table;
}
}  // namespace

void RegisterNodeClass(uint8_t Kind, TNodeFactory Factory) {
    // Ids 0 and 1 are refused because NodeClass answers them from fixed factories without looking
    // at the table.
    if (Kind < cidHitBox || Kind > cidLastClassID) {
        throw std::invalid_argument("RegisterNodeClass: class id " + std::to_string(Kind) +
                                    " is not one of 2 to 33");
    }
    if (!Factory) throw std::invalid_argument("RegisterNodeClass: no factory");
    Table()[Kind] = Factory;
}

TNodeFactory NodeClass(uint8_t Kind) {
    if (Kind == cidQemNode) return MakeQemNode;
    if (Kind == cidIDNode) return MakeIDNode;
    // Ids 34 to 255 lie past the table's last entry and give nil without indexing it.
    return Kind <= cidLastClassID ? Table()[Kind] : nullptr;
}

void ClearNodeClasses() {
    Table().fill(nullptr);
}

namespace {
// How many RecreateNode calls are under way, one inside the other.
int recreateDepth = 0;

class TDepthGuard {
  public:
    TDepthGuard() {
        // The check comes before the increment: with 16 calls already open, the 17th raises; the
        // destructor undoes the increment also when an exception unwinds.
        if (recreateDepth >= kMaxRecreateDepth)
            throw platform::StreamException("Saved objects are nested too deeply");
        ++recreateDepth;
    }
    ~TDepthGuard() { --recreateDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
};
}  // namespace

void ThrowWrongClass() {
    throw platform::InvalidCastException();
}

std::unique_ptr<TQemNode> RecreateNode(platform::Stream& Stream, const TNodeCheck& Accepts) {
    // The guard comes before the id byte is read, so a nest that is too deep raises without
    // consuming it.
    TDepthGuard depth;
    uint8_t kind = 0;
    ReadByte(Stream, kind);
    TNodeFactory factory = NodeClass(kind);
    // With no class for the id, only the id byte has been read.
    if (!factory) return nullptr;
    std::unique_ptr<TQemNode> node = factory();
    // Accepts sees a freshly built object before Kind and Load, so it can judge only the class.
    if (Accepts && !Accepts(*node)) ThrowWrongClass();
    node->Kind = kind;
    node->Load(Stream);
    return node;
}
