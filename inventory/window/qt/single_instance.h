// One running program per user: the first start listens on a local socket
// private to the user; a later start asks it to come to the front (and to
// open the data file it was given, if any) and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace belvane::window {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the socket; the default is per program and per user.
    explicit SingleInstance(QString key = default_key(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first instance, which then listens; false when
    // another one runs and was asked to come to the front, and to open
    // `file` (an absolute path) when it is not empty.
    bool claim(const QString& file = {});

    static QString default_key();

signals:
    // Another start asked this instance to come to the front.
    void activation_requested();
    // Another start was given this data file to open (after activation).
    void open_requested(const QString& file);

private:
    QString key_;
    QLocalServer* server_ = nullptr;
};

// Brings `window` to the front, and the dialog open over it if there is one.
void bring_to_front(class QWidget* window);

}  // namespace belvane::window
