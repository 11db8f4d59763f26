#include "HotKeyService.h"

#include "X11HotKeyService.h"

#include <QStandardPaths>
#include <algorithm>
#include <atomic>

namespace {

std::atomic<HotKeyService*> Redirection{nullptr};

class InertHotKeyService : public HotKeyService {
protected:
    bool Grab(int32_t, int32_t) override { return false; }
    void Ungrab(int32_t, int32_t) override {}
};

// Windows virtual keys the combinations store, with the X keysym and the Qt key of each.
struct VirtualKey {
    uint32_t Vk;
    uint32_t KeySym;
    int QtKey;
};

constexpr VirtualKey NamedKeys[] = {
    {0x08, 0xFF08, Qt::Key_Backspace}, {0x09, 0xFF09, Qt::Key_Tab},       {0x0D, 0xFF0D, Qt::Key_Return},
    {0x13, 0xFF13, Qt::Key_Pause},     {0x1B, 0xFF1B, Qt::Key_Escape},    {0x20, 0x0020, Qt::Key_Space},
    {0x21, 0xFF55, Qt::Key_PageUp},    {0x22, 0xFF56, Qt::Key_PageDown},  {0x23, 0xFF57, Qt::Key_End},
    {0x24, 0xFF50, Qt::Key_Home},      {0x25, 0xFF51, Qt::Key_Left},      {0x26, 0xFF52, Qt::Key_Up},
    {0x27, 0xFF53, Qt::Key_Right},     {0x28, 0xFF54, Qt::Key_Down},      {0x2C, 0xFF61, Qt::Key_Print},
    {0x2D, 0xFF63, Qt::Key_Insert},    {0x2E, 0xFFFF, Qt::Key_Delete},    {0x5D, 0xFF67, Qt::Key_Menu},
    {0x6A, 0xFFAA, Qt::Key_Asterisk},  {0x6B, 0xFFAB, Qt::Key_Plus},      {0x6C, 0xFFAC, Qt::Key_Comma},
    {0x6D, 0xFFAD, Qt::Key_Minus},     {0x6E, 0xFFAE, Qt::Key_Period},    {0x6F, 0xFFAF, Qt::Key_Slash},
    {0x91, 0xFF14, Qt::Key_ScrollLock}, {0xBA, 0x003B, Qt::Key_Semicolon}, {0xBB, 0x003D, Qt::Key_Equal},
    {0xBC, 0x002C, Qt::Key_Comma},     {0xBD, 0x002D, Qt::Key_Minus},     {0xBE, 0x002E, Qt::Key_Period},
    {0xBF, 0x002F, Qt::Key_Slash},     {0xC0, 0x0060, Qt::Key_QuoteLeft}, {0xDB, 0x005B, Qt::Key_BracketLeft},
    {0xDC, 0x005C, Qt::Key_Backslash}, {0xDD, 0x005D, Qt::Key_BracketRight}, {0xDE, 0x0027, Qt::Key_Apostrophe},
};
constexpr uint32_t VkDigit0 = 0x30, VkDigit9 = 0x39, VkA = 0x41, VkZ = 0x5A;
constexpr uint32_t VkNumpad0 = 0x60, VkNumpad9 = 0x69, VkNumpadMultiply = 0x6A, VkNumpadDivide = 0x6F;
constexpr uint32_t VkF1 = 0x70, VkF24 = 0x87;
constexpr uint32_t KeySymKp0 = 0xFFB0, KeySymF1 = 0xFFBE, KeySymLowerA = 0x61;

// Qt key of a virtual key, with the keypad flag for the number block; 0 when none.
int QtKeyOfVirtualKey(uint32_t vk)
{
    if (vk >= VkDigit0 && vk <= VkDigit9) return Qt::Key_0 + int(vk - VkDigit0);
    if (vk >= VkA && vk <= VkZ) return Qt::Key_A + int(vk - VkA);
    if (vk >= VkF1 && vk <= VkF24) return Qt::Key_F1 + int(vk - VkF1);
    if (vk >= VkNumpad0 && vk <= VkNumpad9) return (Qt::Key_0 + int(vk - VkNumpad0)) | Qt::KeypadModifier;
    for (const VirtualKey& k : NamedKeys) {
        if (k.Vk != vk) continue;
        const bool keypad = vk >= VkNumpadMultiply && vk <= VkNumpadDivide;
        return k.QtKey | (keypad ? int(Qt::KeypadModifier) : 0);
    }
    return 0;
}

} // namespace

uint32_t HotKeyService::KeySymOfVirtualKey(uint32_t vk)
{
    if (vk >= VkDigit0 && vk <= VkDigit9) return vk;
    if (vk >= VkA && vk <= VkZ) return KeySymLowerA + (vk - VkA);
    if (vk >= VkF1 && vk <= VkF24) return KeySymF1 + (vk - VkF1);
    if (vk >= VkNumpad0 && vk <= VkNumpad9) return KeySymKp0 + (vk - VkNumpad0);
    for (const VirtualKey& k : NamedKeys)
        if (k.Vk == vk) return k.KeySym;
    return 0;
}

uint32_t HotKeyService::VirtualKeyOfKeySym(uint32_t keySym)
{
    constexpr uint32_t KeySymUpperA = 0x41, KeySymLowerZ = 0x7A, KeySymUpperZ = 0x5A;
    if (keySym >= VkDigit0 && keySym <= VkDigit9) return keySym;
    if (keySym >= KeySymLowerA && keySym <= KeySymLowerZ) return VkA + (keySym - KeySymLowerA);
    if (keySym >= KeySymUpperA && keySym <= KeySymUpperZ) return VkA + (keySym - KeySymUpperA);
    if (keySym >= KeySymF1 && keySym < KeySymF1 + (VkF24 - VkF1 + 1)) return VkF1 + (keySym - KeySymF1);
    if (keySym >= KeySymKp0 && keySym <= KeySymKp0 + 9) return VkNumpad0 + (keySym - KeySymKp0);
    for (const VirtualKey& k : NamedKeys)
        if (k.KeySym == keySym) return k.Vk;
    return 0;
}

uint32_t HotKeyService::VirtualKeyOfQtKey(int qtKey, bool keypad)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? VkNumpad0 : VkDigit0) + uint32_t(qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return VkA + uint32_t(qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VkF1 + uint32_t(qtKey - Qt::Key_F1);
    for (const VirtualKey& k : NamedKeys) {
        if (k.QtKey != qtKey) continue;
        const bool padKey = k.Vk >= VkNumpadMultiply && k.Vk <= VkNumpadDivide;
        // The keypad's and the main block's comma, minus, period and slash share a Qt key.
        if (padKey != keypad && (qtKey == Qt::Key_Comma || qtKey == Qt::Key_Minus || qtKey == Qt::Key_Period ||
                                 qtKey == Qt::Key_Slash))
            continue;
        return k.Vk;
    }
    return 0;
}

uint32_t HotKeyService::VirtualKeyOfKeyPress(uint32_t nativeScanCode, int qtKey, bool keypad)
{
    if (const uint32_t keySym = X11HotKeyService::UnshiftedKeySym(nativeScanCode))
        if (const uint32_t vk = VirtualKeyOfKeySym(keySym)) return vk;
    return VirtualKeyOfQtKey(qtKey, keypad);
}

bool HotKeyService::IsValid(int32_t combination)
{
    const auto bits = uint32_t(combination);
    return (bits & 0xFFFFu & ~uint32_t(ModAll)) == 0 && KeySymOfVirtualKey(bits >> 16) != 0;
}

QKeySequence HotKeyService::Shortcut(int32_t combination)
{
    if (!IsValid(combination)) return {};
    int key = QtKeyOfVirtualKey(uint32_t(combination) >> 16);
    if (combination & ModControl) key |= Qt::ControlModifier;
    if (combination & ModShift) key |= Qt::ShiftModifier;
    if (combination & ModAlt) key |= Qt::AltModifier;
    return QKeySequence(key);
}

bool HotKeyService::Register(int32_t id, int32_t combination)
{
    if (Registered.count(id)) Unregister(id);
    // Id 0 is no id: it answers "held by none".
    if (id == 0 || !IsValid(combination)) return false;
    // The desktop lets one program hold a key twice; here a key has one owner.
    if (Holder(combination) != 0) return false;
    if (!Grab(id, combination)) return false;
    Registered[id] = combination;
    return true;
}

bool HotKeyService::Unregister(int32_t id)
{
    const auto it = Registered.find(id);
    if (it == Registered.end()) return false;
    const int32_t combination = it->second;
    Registered.erase(it);
    Ungrab(id, combination);
    return true;
}

int32_t HotKeyService::Held(int32_t id) const
{
    const auto it = Registered.find(id);
    return it == Registered.end() ? 0 : it->second;
}

int32_t HotKeyService::Holder(int32_t combination) const
{
    const auto it = std::find_if(Registered.begin(), Registered.end(),
                                 [combination](const auto& held) { return held.second == combination; });
    return it == Registered.end() ? 0 : it->first;
}

void HotKeyService::Pressed(int32_t id)
{
    if (OnPress && Registered.count(id)) OnPress(id);
}

HotKeyService& HotKeyService::Current()
{
    if (HotKeyService* service = Redirection.load()) return *service;
    if (QStandardPaths::isTestModeEnabled()) {
        static InertHotKeyService inert;
        return inert;
    }
    static X11HotKeyService x11;
    return x11;
}

void HotKeyService::Redirect(HotKeyService* service) { Redirection.store(service); }

bool FakeHotKeyService::Grab(int32_t id, int32_t combination)
{
    Grabs.push_back({id, combination});
    return std::find(Taken.begin(), Taken.end(), combination) == Taken.end();
}
