/*
 * Keeps the loaded wave sounds in one list that owns every node, and decides for each request
 * whether a sound starts, waits or is refused. PlaySound starts a sound only when no listed node
 * is playing; otherwise it marks the new node sfPending and stops the current sound or ends its
 * loop. The device reports each finished sound through the owner callback, which calls WaveDone;
 * WaveDone re-lists or deletes that node and then starts the next pending one. PlaySound and
 * WaveDone share their state only through the node Flags bits sfPending, sfRequeue, sfCutShort and
 * sfAutoFree.
 */
#include "media/wave_man.h"

#include <memory>

#include "platform/files.h"

namespace {

TSoundNode* AsSound(TQemNode* Node) {
    return static_cast<TSoundNode*>(Node);
}

}  // namespace

TWaveMan::TWaveMan(platform::WaveDevice& Device, platform::WaveDoneCallback Owner, bool TryEnable)
    : device_(Device), owner_(std::move(Owner)) {
    // Without TryEnable, Enabled stays false until SetEnabled or CheckDevice finds a device.
    if (TryEnable) Enabled = DeviceAvailable();
}

TWaveMan::~TWaveMan() {
    StopCurrent();
    Sounds.Clear();
}

bool TWaveMan::SetEnabled(bool Value) {
    Enabled = Value && DeviceAvailable();
    return Enabled;
}

bool TWaveMan::DeviceAvailable() {
    return device_.DevicePresent();
}

void TWaveMan::CheckDevice() {
    Enabled = DeviceAvailable();
}

void TWaveMan::SetSoundDir(const std::string& Path) {
    SoundDir = Path;
    // For example, "snd" becomes "snd/"; an empty path stays empty, so names are then taken as
    // they stand.
    if (!SoundDir.empty() && SoundDir.back() != '/') SoundDir += '/';
}

bool TWaveMan::LoadSound(const std::string& Name, uint16_t ID, uint8_t Flags) {
    if (!Enabled) return false;
    // An ID that is already loaded wins without Name being checked, so the first load of an ID is
    // kept.
    if (FindSound(ID)) return true;
    // A name from the sound list that would lead out of the sound folder is no sound.
    if (!platform::IsPlainFileName(Name)) return false;
    try {
        auto node = std::make_unique<TSoundNode>(
            SoundDir + Name + ".wav", ID, static_cast<uint8_t>(Flags & ~(sfPending | sfRequeue)));
        // From here the list holds the raw pointer; FreeNode and WaveDone are the places that
        // delete it.
        Sounds.Append(node.release());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TWaveMan::FreeNode(TSoundNode* Node) {
    // The node is unlinked before it is deleted, so the list never holds a freed node.
    Sounds.Unlink(Node);
    std::unique_ptr<TSoundNode> owned(Node);
}

void TWaveMan::UnloadSound(uint16_t ID) {
    if (TSoundNode* node = FindSound(ID)) UnloadNode(node);
}

void TWaveMan::UnloadNode(TSoundNode* node) {
    if (node->IsPlaying()) {
        // Flags becomes sfAutoFree alone, which drops any pending or re-queue bit, so WaveDone
        // takes its delete branch when the done event arrives.
        node->Flags = sfAutoFree;
        node->Stop();
    } else {
        FreeNode(node);
    }
}

bool TWaveMan::PlaySound(uint16_t ID, uint8_t Flags, bool Loop) {
    if (!Enabled) return false;
    TSoundNode* node = FindSound(ID);
    if (!node) return false;
    // The endless loop count is set before any decision, even when the request is then refused.
    if (Loop) node->SetLoops(kSoundLoopForever);
    // The cut flags imply the matching "over" flags, so a cut always gets past the permission
    // checks below.
    if (Flags & spCutLoop) Flags |= spOverLoop;
    if (Flags & spCutEffect) Flags |= spOverEffect;

    TSoundNode* cur = PlayingSound();
    bool result;
    if (!cur) {
        result = node->Start(device_, owner_);
    } else if (cur == node && !(Flags & spRestart)) {
        return true;
    } else if (cur->IsLooping()) {
        if (!(Flags & spOverLoop)) {
            result = cur == node;
        } else if (cur == node) {
            if (!Loop && (Flags & spNoRequeue)) cur->BreakLoop();
            result = true;
        } else {
            // A loop that was stopped already (its output is closed, its "done" is on the way)
            // has been ended on purpose, by StopLoops, StopCurrent or UnloadSound: it must not
            // come back after the new sound.
            if (!(Flags & spNoRequeue) && cur->Device) cur->Flags |= sfRequeue;
            if (Flags & spCutLoop) {
                cur->Stop();
            } else {
                cur->BreakLoop();
            }
            node->Flags |= sfPending;
            result = true;
        }
    } else {
        // While a one-shot plays, spCutEffect stops it and marks it sfCutShort, so WaveDone
        // re-lists it with Push instead of Append. Asking for the same one-shot re-queues it; a
        // different sound waits as pending.
        if (!(Flags & spOverEffect)) {
            result = cur == node;
        } else {
            if (Flags & spCutEffect) {
                cur->Stop();
                cur->Flags |= sfCutShort;
            }
            if (cur == node) {
                cur->Flags |= sfRequeue;
            } else {
                node->Flags |= sfPending;
            }
            result = true;
        }
    }
    // A refused node that frees itself is deleted here, because no done event will ever come for
    // it.
    if (!result && node->AutoFree()) FreeNode(node);
    return result;
}

TSoundNode* TWaveMan::FindDone(const platform::WaveDoneMessage& Message) const {
    // The event names its node by address; it is compared, never followed, until it is found.
    for (TQemNode* n = Sounds.Head; n; n = n->Next)
        if (static_cast<void*>(AsSound(n)) == Message.user) return AsSound(n);
    return nullptr;
}

uint16_t TWaveMan::WaveDone(const platform::WaveDoneMessage& Message) {
    uint16_t result = 0;
    TSoundNode* node = FindDone(Message);
    if (node) {
        // Playing and pending are cleared first, so neither PlayingSound nor the scan below picks
        // this node again.
        node->Playing = false;
        node->Flags &= static_cast<uint8_t>(~sfPending);
        result = node->ID;
        node->Stop();
        Sounds.Unlink(node);
        // A self-freeing node that is not re-queued is deleted. Any other node is re-listed, which
        // changes the list order as sounds finish, and sfRequeue turns into sfPending so the node
        // waits to play again.
        if (node->AutoFree() && !(node->Flags & sfRequeue)) {
            std::unique_ptr<TSoundNode> owned(node);
        } else {
            if (node->Flags & sfCutShort) {
                node->Flags &= static_cast<uint8_t>(~sfCutShort);
                Sounds.Push(node);
            } else {
                Sounds.Append(node);
            }
            if (node->Flags & sfRequeue) {
                node->Flags &= static_cast<uint8_t>(~sfRequeue);
                node->Flags |= sfPending;
            }
        }
    }

    // When another sound still plays (the event named a sound that was already replaced), nothing
    // starts; that sound's own done event comes later.
    if (PlayingSound()) return result;
    if (!Enabled) {
        DropPending();
        return result;
    }
    // An effect goes before a background loop; among effects, and among loops, the first wins.
    TSoundNode* next = nullptr;
    // For example, with pending nodes loop A, effect B, effect C in that order: A is taken first,
    // B then replaces it and the scan stops, and C keeps waiting.
    for (TQemNode* n = Sounds.Head; n; n = n->Next) {
        TSoundNode* sound = AsSound(n);
        if (!(sound->Flags & sfPending)) continue;
        if (!next) {
            next = sound;
        } else if (next->IsLooping() && !sound->IsLooping()) {
            next = sound;
            break;
        }
    }
    if (next) {
        // Before a loop starts, every other idle looping node is freed and only this one is kept.
        if (next->IsLooping()) PurgeLoops(next->ID);
        next->Start(device_, owner_);
    }
    return result;
}

TSoundNode* TWaveMan::PlayingSound() const {
    for (TQemNode* n = Sounds.Head; n; n = n->Next) {
        if (AsSound(n)->IsPlaying()) return AsSound(n);
    }
    return nullptr;
}

uint16_t TWaveMan::PlayingID() const {
    TSoundNode* node = PlayingSound();
    return node ? node->ID : 0;
}

TSoundNode* TWaveMan::FindSound(uint16_t ID) const {
    for (TQemNode* n = Sounds.Head; n; n = n->Next) {
        if (AsSound(n)->ID == ID) return AsSound(n);
    }
    return nullptr;
}

void TWaveMan::StopCurrent() {
    if (TSoundNode* node = PlayingSound()) node->Stop();
}

void TWaveMan::StopLoops() {
    TSoundNode* cur = PlayingSound();
    if (cur && cur->IsLooping()) cur->Stop();
    for (TQemNode* n = Sounds.Head; n;) {
        TSoundNode* sound = AsSound(n);
        n = n->Next;
        // The next link is read before UnloadNode can delete the node. Here a sound counts as
        // looping when its header's loop count is above 1; a playing one is only marked, and its
        // done event frees it.
        if (sound->Header.loops > 1) UnloadNode(sound);
    }
}

void TWaveMan::DropPending() {
    for (TQemNode* n = Sounds.Head; n;) {
        TSoundNode* sound = AsSound(n);
        n = n->Next;
        if (!(sound->Flags & sfPending)) continue;
        sound->Flags &= static_cast<uint8_t>(~sfPending);
        // A pending node that is still playing is left alone; its done event decides its fate.
        if (sound->AutoFree() && !sound->IsPlaying()) FreeNode(sound);
    }
}

void TWaveMan::PurgeLoops(uint16_t KeepID) {
    for (TQemNode* n = Sounds.Head; n;) {
        TSoundNode* sound = AsSound(n);
        n = n->Next;
        // The next link is saved first because FreeNode deletes the node it is given.
        if (sound->IsLooping() && !sound->IsPlaying() && sound->ID != KeepID) FreeNode(sound);
    }
}
