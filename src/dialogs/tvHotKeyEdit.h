#pragma once
// A hot-key field: holds one key alone, without modifiers, as the virtual key the settings
// store. Lone modifiers do nothing and Tab moves on.
#include <QLineEdit>
#include <cstdint>

class tvHotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit tvHotKeyEdit(QWidget* parent = nullptr);

    // The virtual key; 0 for none. A key this program has no name for shows empty and is
    // kept as it is.
    uint32_t Key() const { return VirtualKey; }
    void SetKey(uint32_t virtualKey);
    // The key's name as the field shows it; empty when it has none.
    static QString KeyName(uint32_t virtualKey);

signals:
    // The key changed, by the user or by code.
    void KeyChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    uint32_t VirtualKey = 0;
};
