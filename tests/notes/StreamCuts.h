#pragma once
#include "FailingDevice.h"
#include "TStream.h"

#include <gtest/gtest.h>

// Cuts a record's stream after every byte short of its end, for reading and for writing:
// each cut must come back as -2.
template <class Record>
void ExpectEveryCutIsMinusTwo(const Record& record, const QByteArray& bytes)
{
    for (int budget = 0; budget < bytes.size(); ++budget) {
        FailingDevice readDevice(bytes, budget);
        TDeviceStream reader(&readDevice);
        Record back;
        ASSERT_EQ(back.ReadFromStream(reader), -2) << "read cut at " << budget;

        FailingDevice writeDevice(QByteArray(), budget);
        TDeviceStream writer(&writeDevice);
        ASSERT_EQ(record.WriteToStream(writer), -2) << "write cut at " << budget;
    }
    FailingDevice whole(bytes, bytes.size());
    TDeviceStream reader(&whole);
    Record back;
    EXPECT_EQ(back.ReadFromStream(reader), bytes.size());
}
