// The queue of accepted connections waiting for a worker.
#include "platform/net/TAcceptQueue.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

// A flood beyond the bound sheds the connections that waited longest: each
// is run at once, told to close its connection, and the rest keep their turn.
TEST(AcceptQueue, AFloodBeyondItsBoundShedsTheOldestWaiting)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> busy;
    std::mutex lock;
    std::vector<std::string> runs;
    {
        Net::TAcceptQueue queue(1, 2);
        queue.enqueue([&busy, released] {
            busy.set_value();
            released.wait();
        });
        busy.get_future().wait();
        for (const char* name : {"a", "b", "c", "d"})
            queue.enqueue([&lock, &runs, name] {
                std::lock_guard<std::mutex> hold(lock);
                runs.push_back(std::string(name) + (Net::TAcceptQueue::Shedding() ? " shed" : " served"));
            });
        EXPECT_EQ(queue.Waiting(), 2u);
        {
            std::lock_guard<std::mutex> hold(lock);
            EXPECT_EQ(runs, (std::vector<std::string>{"a shed", "b shed"}));
        }
        release.set_value();
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"a shed", "b shed", "c served", "d served"}));
}
