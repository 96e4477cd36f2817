#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

#include "app/InstanceMessage.h"

namespace rollavox {

// Holds a lock file in the user's private folder while the program runs, and listens on a local
// socket beside it, where a second copy hands over what it was started for before it ends. A
// lock left by a copy that died is taken over.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    // False when another running copy holds the lock; true also when no private folder exists.
    // The holder listens for later copies from then on.
    bool Acquire();
    // From a copy that did not get the lock: passes the request to the running copy. False when
    // none answered in time.
    bool HandOver(const InstanceRequest& request) const;

  signals:
    // A later copy asked for this.
    void requested(const rollavox::InstanceRequest& request);

  private:
    void Listen();
    void Accept();

    std::unique_ptr<QLockFile> lock_;
    QString socketPath_;
    QLocalServer server_;
};

}  // namespace rollavox
