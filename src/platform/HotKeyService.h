#pragma once
// Global hot keys: key combinations that reach the program wherever the focus is.
// A combination is the virtual key in the high 16 bits and the modifier bits in the low 16.
#include <QKeySequence>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class HotKeyService {
public:
    static constexpr int32_t ModAlt = 1, ModControl = 2, ModShift = 4;
    static constexpr int32_t ModAll = ModAlt | ModControl | ModShift;
    using Handler = std::function<void(int32_t id)>;

    virtual ~HotKeyService() = default;
    // False when the combination is no key this layer knows, is held here under another id,
    // or is taken by another program, and for id 0. A held id is released first.
    bool Register(int32_t id, int32_t combination);
    // False when the id holds nothing.
    bool Unregister(int32_t id);
    // Presses arrive by the id under which their combination was registered.
    void SetHandler(Handler handler) { OnPress = std::move(handler); }
    // The combination the id holds, 0 when none.
    int32_t Held(int32_t id) const;

    // The key and modifiers of a combination; an empty sequence when it is no valid key.
    static QKeySequence Shortcut(int32_t combination);
    // The X keysym of a virtual key; 0 when the key has none here.
    static uint32_t KeySymOfVirtualKey(uint32_t virtualKey);
    // The virtual key of an X keysym (letters in either case), 0 when none stands for it.
    static uint32_t VirtualKeyOfKeySym(uint32_t keySym);
    // The virtual key of a Qt key, 0 when none stands for it.
    static uint32_t VirtualKeyOfQtKey(int qtKey, bool keypad);
    // The virtual key of a key press: from the unshifted keysym of the X keycode, so that
    // Shift+1 gives the key "1"; from the Qt key where there is no X11.
    static uint32_t VirtualKeyOfKeyPress(uint32_t nativeScanCode, int qtKey, bool keypad);
    // Not 0, a known key, and no modifier beyond Alt, Ctrl and Shift.
    static bool IsValid(int32_t combination);

    // The redirection when one is set; else the X11 one, except under Qt's test mode, where
    // every registration fails so that no test grabs keys on the user's display.
    static HotKeyService& Current();
    // Not owned; nullptr ends the redirection.
    static void Redirect(HotKeyService* service);

protected:
    virtual bool Grab(int32_t id, int32_t combination) = 0;
    virtual void Ungrab(int32_t id, int32_t combination) = 0;
    // For the implementations: a press of the key held under the id.
    void Pressed(int32_t id);
    // The id holding the combination, 0 when none does.
    int32_t Holder(int32_t combination) const;

private:
    Handler OnPress;
    std::map<int32_t, int32_t> Registered; // id -> combination
};

// Stands in for the desktop: records what is grabbed, refuses what tests mark as taken,
// and presses keys by hand.
class FakeHotKeyService : public HotKeyService {
public:
    // What a user's key press does: the id that holds it runs; nothing when none does.
    void Press(int32_t combination)
    {
        if (const int32_t id = Holder(combination)) Pressed(id);
    }
    // Combinations another program holds.
    std::vector<int32_t> Taken;
    struct Call {
        int32_t Id;
        int32_t Combination;
        bool operator==(const Call&) const = default;
    };
    // Every grab asked of the desktop, and every release, in order.
    std::vector<Call> Grabs, Ungrabs;

protected:
    bool Grab(int32_t id, int32_t combination) override;
    void Ungrab(int32_t id, int32_t combination) override { Ungrabs.push_back({id, combination}); }
};

class ScopedHotKeyService {
public:
    explicit ScopedHotKeyService(HotKeyService* service) { HotKeyService::Redirect(service); }
    ~ScopedHotKeyService() { HotKeyService::Redirect(nullptr); }
    ScopedHotKeyService(const ScopedHotKeyService&) = delete;
    ScopedHotKeyService& operator=(const ScopedHotKeyService&) = delete;
};
