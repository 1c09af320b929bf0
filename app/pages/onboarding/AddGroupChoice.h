#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// The group choice of the add pages: item 0 "Add Group" (id -1) makes the
// choice editable, its text then naming a new group; the other items are
// the account's groups. Return inserts nothing and no completion is offered,
// so the text stands as typed. GUI thread only.
class AddGroupChoice
{
    Q_DECLARE_TR_FUNCTIONS(AddGroupChoice)

public:
    // The group a request goes to, as chosen when it was sent: a group's id,
    // or -1 with the typed name (trimmed) of a group made when the device is
    // added. Later changes of the choice do not touch it.
    struct Target
    {
        int id = -1;
        QString name;
    };

    // A read-only choice filled with "Add Group" and the account's groups,
    // the first real group chosen.
    static QComboBox* create(QWidget* parent);
    // Item 0 makes the choice editable, any other read-only; a negative
    // index changes nothing.
    static void onIndexChanged(QComboBox* box, int index);
    // Where a device just added goes: the chosen group's id; for a typed
    // name the group of that name (trimmed), created when there is none. -1
    // when it could not be created (the limit of groups, a blank name).
    static int groupId(QComboBox* box);
    static Target target(QComboBox* box);
    static int groupId(const Target& target);
    // Files a device just added by the choice: moves it into that group;
    // when the group could not be made, into the default group, with one
    // toast saying why and one saying where it went. Toasts on `page`.
    static void fileAddedDevice(QComboBox* box, const QString& deviceId, QWidget* page);
    // The same for several devices added at once: the group is looked up
    // (or created) once and they move in one call.
    static void fileAddedDevices(QComboBox* box, const QStringList& deviceIds, QWidget* page);
    static void fileAddedDevices(const Target& target, const QStringList& deviceIds, QWidget* page);
    // A group name the pages accept: 1 to 20 characters once cleaned
    // (NameText: one line, trimmed).
    static bool isNameValid(const QString& text);
    // The name standing in the choice as it is stored: one line, trimmed.
    static QString typedName(QComboBox* box);
};
