#pragma once
// Turning the computer off or restarting it through the session manager.
#include <cstdint>
#include <vector>

class PowerService {
public:
    static constexpr uint32_t Shutdown = 1;
    static constexpr uint32_t Reboot = 2;
    // Do not ask the user; inhibitors still hold.
    static constexpr uint32_t Force = 4;

    virtual ~PowerService() = default;
    // True when the request was accepted.
    virtual bool Request(uint32_t flags) = 0;

    // The redirection when one is set; else logind, except under Qt's test mode, where the
    // default refuses every request so that no test can turn the machine off.
    static PowerService& Current();
    // Not owned; nullptr ends the redirection.
    static void Redirect(PowerService* service);
};

// logind's PowerOff and Reboot over the system bus; "force" asks without interaction.
class LogindPowerService : public PowerService {
public:
    bool Request(uint32_t flags) override;
};

// Records every request and answers as told.
class FakePowerService : public PowerService {
public:
    bool Request(uint32_t flags) override
    {
        Requests.push_back(flags);
        return Answer;
    }
    bool Answer = true;
    std::vector<uint32_t> Requests;
};

class ScopedPowerService {
public:
    explicit ScopedPowerService(PowerService* service) { PowerService::Redirect(service); }
    ~ScopedPowerService() { PowerService::Redirect(nullptr); }
    ScopedPowerService(const ScopedPowerService&) = delete;
    ScopedPowerService& operator=(const ScopedPowerService&) = delete;
};
