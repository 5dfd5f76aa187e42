// The password rules of the Password Generator, apart from its window: the two drawing methods, the table
// of passwords already found and the inputs a run refuses.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kavrino::toolkit {
class RandomSource;
}

namespace kavrino::tools {

enum class PassMethod { Stream, BruteForce };

// Called where a drawing method lets the event loop run.
using YieldFn = std::function<void()>;

// The "Stream" method: pieces of consecutive characters of chars, each starting anywhere in the set, until
// the password is length characters long (the last piece cut). Yields before every piece. An empty set or a
// length below 1 gives "".
QString StreamPassword(const QString& chars, int length, toolkit::RandomSource& random, const YieldFn& yield);

// The "Brute Force" method: one character of chars after another, each drawn at random. targetLength() is
// read again before every character, so a length typed meanwhile applies at once. Yields before every
// character. A length that drops below the password drawn so far ends it at that length; a fraction rounds
// half to even and a negative length counts as 0; an empty set ends the password as it stands.
QString BruteForcePassword(const QString& chars, const std::function<double()>& targetLength,
                           toolkit::RandomSource& random, const YieldFn& yield);

// A length read from the length box as a whole number of characters (half to even; clamped, never throws).
int wholeLength(double value);

// The character boxes joined in order, blanks removed; every other character stays, repeats included.
QString characterSet(const QStringList& boxes);

// The number of slots of the table below for a Max. Result (half to even, 0 to 9999).
int slotCount(double maxResult);

// The passwords of one run, in the order found, in a fixed number of slots; the unused slots are empty
// texts, so the empty password matches as long as a slot is free.
class SeenPasswords {
public:
    explicit SeenPasswords(int slotCount);

    bool matches(const QString& password) const;
    void add(const QString& password);
    const QStringList& passwords() const { return inOrder_; }
    int slotCount() const { return slotCount_; }

private:
    int slotCount_;
    QStringList inOrder_;
    QSet<QString> lookup_;
};

// Why a run cannot start with these inputs (the message for the user), or nothing when it can.
[[nodiscard]] std::optional<QString> refuseRun(const QString& maxResultText, const QString& lengthText,
                                               const QString& chars, PassMethod method);

} // namespace kavrino::tools
