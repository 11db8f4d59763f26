#pragma once
#include <QIODevice>
#include <QByteArray>

// A device that reads from and writes to memory until a byte budget runs out, then moves
// nothing more: every short read and write of a format can be tried without a damaged disk.
class FailingDevice : public QIODevice {
public:
    FailingDevice(QByteArray content, qint64 budget) : Content(std::move(content)), Budget(budget)
    {
        open(QIODevice::ReadWrite);
    }
    const QByteArray& Written() const { return Out; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 n = std::min({maxSize, Budget, qint64(Content.size()) - ReadPos});
        if (n <= 0) return Budget <= 0 ? -1 : 0;
        memcpy(data, Content.constData() + ReadPos, size_t(n));
        ReadPos += n;
        Budget -= n;
        return n;
    }
    qint64 writeData(const char* data, qint64 maxSize) override
    {
        qint64 n = std::min(maxSize, Budget);
        if (n <= 0) return -1;
        Out.append(data, n);
        Budget -= n;
        return n;
    }

private:
    QByteArray Content;
    QByteArray Out;
    qint64 Budget;
    qint64 ReadPos = 0;
};
