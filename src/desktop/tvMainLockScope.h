#pragma once
// The main lock for a scope; nothing while there is none.
#include <QRecursiveMutex>

class MainLockScope {
public:
    explicit MainLockScope(QRecursiveMutex* lock) : Lock(lock)
    {
        if (Lock) Lock->lock();
    }
    ~MainLockScope()
    {
        if (Lock) Lock->unlock();
    }
    MainLockScope(const MainLockScope&) = delete;
    MainLockScope& operator=(const MainLockScope&) = delete;

private:
    QRecursiveMutex* Lock;
};
