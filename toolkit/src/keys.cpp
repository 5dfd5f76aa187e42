/*
 * Parses key strings into KeyStroke values and posts them to a widget as Qt key events. "+", "^"
 * and "%" set shift, control and alt for the next stroke only, "~" is Enter, and braces hold
 * either one literal character or a name from kNamed. literalKeystrokes escapes text so that
 * parseKeys reads it back as the same characters. sendKeys turns each stroke into a press and a
 * release event queued for the target, so the event loop handles them later.
 */
#include <kavrino/toolkit/keys.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace kavrino::toolkit {

namespace {

using Special = KeyStroke::Special;

struct Named {
    const char* name;
    Special special;
};

// Several spellings map to one key, and lookup upper-cases the name first, so "{bs}" and "{Bksp}"
// both give Backspace.
constexpr Named kNamed[] = {
    {"ENTER", Special::Enter},    {"TAB", Special::Tab},
    {"BS", Special::Backspace},   {"BACKSPACE", Special::Backspace},
    {"BKSP", Special::Backspace}, {"DEL", Special::Delete},
    {"DELETE", Special::Delete},  {"ESC", Special::Escape},
    {"HOME", Special::Home},      {"END", Special::End},
    {"LEFT", Special::Left},      {"RIGHT", Special::Right},
    {"UP", Special::Up},          {"DOWN", Special::Down},
    {"PGUP", Special::PageUp},    {"PGDN", Special::PageDown},
    {"INSERT", Special::Insert},  {"INS", Special::Insert},
};

bool lookup(const QString& name, Special& special) {
    const QString upper = name.toUpper();
    for (const Named& n : kNamed) {
        if (upper == QLatin1String(n.name)) {
            special = n.special;
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<KeyStroke> parseKeys(const QString& keys) {
    std::vector<KeyStroke> out;
    bool shift = false, control = false, alt = false;
    // Modifiers apply to the next stroke only and are reset once it is pushed: "^c" is control+c,
    // and "^cv" is control+c followed by a plain v.
    const auto push = [&](KeyStroke stroke) {
        stroke.shift = shift;
        stroke.control = control;
        stroke.alt = alt;
        out.push_back(stroke);
        shift = control = alt = false;
    };
    qsizetype i = 0;
    while (i < keys.size()) {
        const QChar c = keys[i];
        if (c == u'+' || c == u'^' || c == u'%') {
            (c == u'+' ? shift : c == u'^' ? control : alt) = true;
            ++i;
            continue;
        }
        if (c == u'~') {
            push({Special::Enter, {}});
            ++i;
            continue;
        }
        if (c == u'{') {
            // "{}}" is a closing brace; otherwise the name runs to the next "}".
            qsizetype close = keys.indexOf(u'}', i + 2);
            if (i + 2 < keys.size() && keys[i + 1] == u'}' && keys[i + 2] == u'}') {
                close = i + 2;
            }
            // With no closing brace the "{" is typed as itself and parsing goes on after it: "{}"
            // gives "{" and then "}".
            if (close < 0) {
                push({Special::None, c});
                ++i;
                continue;
            }
            const QString name = keys.mid(i + 1, close - i - 1);
            Special special = Special::None;
            // One character in braces is that character literally, so "{+}" types a plus sign
            // instead of setting shift.
            if (name.size() == 1) {
                push({Special::None, name[0]});
            } else if (lookup(name, special)) {
                push({special, {}});
            } else {
                // An unknown name such as "{foo}" is typed as its characters, braces included,
                // each carrying the modifiers pending before the brace.
                const bool keepShift = shift, keepControl = control, keepAlt = alt;
                for (const QChar ch : keys.mid(i, close - i + 1)) {
                    shift = keepShift;
                    control = keepControl;
                    alt = keepAlt;
                    push({Special::None, ch});
                }
            }
            i = close + 1;
            continue;
        }
        push({Special::None, c});
        ++i;
    }
    return out;
}

// The six characters that parseKeys treats specially are wrapped in braces: "+" becomes "{+}".
QString literalKey(QChar c) {
    switch (c.unicode()) {
    case u'+':
    case u'^':
    case u'%':
    case u'~':
    case u'{':
    case u'}':
        return QStringLiteral("{") + c + u'}';
    default:
        return QString(c);
    }
}

QStringList literalKeystrokes(const QString& text) {
    QStringList keys;
    // Text with a plus gives one key string per character, while other text gives a single string:
    // "a+b" becomes "a", "{+}", "b", and "ab" stays "ab"; empty text gives an empty list.
    if (text.contains(u'+')) {
        keys.reserve(text.size());
        for (const QChar c : text) {
            keys << literalKey(c);
        }
    } else if (!text.isEmpty()) {
        QString whole;
        whole.reserve(text.size());
        for (const QChar c : text) {
            whole += literalKey(c);
        }
        keys << whole;
    }
    return keys;
}

namespace {

int qtKey(const KeyStroke& stroke) {
    switch (stroke.special) {
    case Special::Enter:
        return Qt::Key_Return;
    case Special::Tab:
        return Qt::Key_Tab;
    case Special::Backspace:
        return Qt::Key_Backspace;
    case Special::Delete:
        return Qt::Key_Delete;
    case Special::Escape:
        return Qt::Key_Escape;
    case Special::Home:
        return Qt::Key_Home;
    case Special::End:
        return Qt::Key_End;
    case Special::Left:
        return Qt::Key_Left;
    case Special::Right:
        return Qt::Key_Right;
    case Special::Up:
        return Qt::Key_Up;
    case Special::Down:
        return Qt::Key_Down;
    case Special::PageUp:
        return Qt::Key_PageUp;
    case Special::PageDown:
        return Qt::Key_PageDown;
    case Special::Insert:
        return Qt::Key_Insert;
    case Special::None:
        break;
    }
    // Other characters map to their upper-cased code when it is ASCII, which matches Qt's key
    // codes for letters and digits; beyond ASCII the key is Key_unknown and only the event's text
    // carries the character.
    const QChar upper = stroke.character.toUpper();
    if (upper.unicode() < 0x80) {
        return upper.unicode();
    }
    return Qt::Key_unknown;
}

QString keyText(const KeyStroke& stroke) {
    // With control or alt held no text is sent, so the stroke acts as a shortcut and types
    // nothing.
    if (stroke.control || stroke.alt) {
        return {};
    }
    switch (stroke.special) {
    case Special::None:
        return QString(stroke.character);
    case Special::Enter:
        return QStringLiteral("\r");
    case Special::Tab:
        return QStringLiteral("\t");
    case Special::Backspace:
        return QStringLiteral("\b");
    // The other special keys carry no text.
    default:
        return {};
    }
}

} // namespace

void sendKeys(QWidget* target, const QString& keys) {
    // A null target, or one already destroyed, gets no further events; the check runs before each
    // stroke.
    QPointer<QWidget> guard(target);
    for (const KeyStroke& stroke : parseKeys(keys)) {
        if (!guard) {
            return;
        }
        Qt::KeyboardModifiers modifiers;
        if (stroke.shift) {
            modifiers |= Qt::ShiftModifier;
        }
        if (stroke.control) {
            modifiers |= Qt::ControlModifier;
        }
        if (stroke.alt) {
            modifiers |= Qt::AltModifier;
        }
        const int key = qtKey(stroke);
        const QString text = keyText(stroke);
        // The events are queued, not delivered here; each stroke is a press followed by its
        // release, with the same key, modifiers and text.
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
    }
}

} // namespace kavrino::toolkit
