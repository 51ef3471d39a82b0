#pragma once

#include "kit/core.h"

#include <memory>

namespace kit {

// A fresh database and the whole client started on it, as start-up makes it.
class ClientTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates every window against the test database; the login dialog shows.
    void startClient();
    // Types the word into the login dialog and clicks "Вход"; the journal
    // window then runs `inJournal` while shown modally.
    void login(const QString& word, std::function<void()> inJournal = {});
    // Starts the client on a fixed "today", logs in (full access unless
    // another word is given) and runs the body inside the journal window.
    void inJournal(const QDate& today, std::function<void()> body, const QString& word = {});

    std::unique_ptr<TestDatabase> db;
};

}   // namespace kit
