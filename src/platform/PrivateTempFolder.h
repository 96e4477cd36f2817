#pragma once

#include <QString>
#include <optional>

namespace rollavox {

// A folder for the program's temporary files that no other user can enter, so nobody can plant
// a link under a name the program writes: "rollavox" in the session's runtime folder, or else
// "rollavox-<user id>" made in the temporary folder. Nothing when neither is safe.
std::optional<QString> PrivateTempFolder();

// `base`/`name` made (mode 0700) or taken when it is a real folder of ours that only we can
// use; one that is ours but open to others is closed first. Nothing otherwise, and nothing for
// a base that is empty or relative.
std::optional<QString> MakePrivateFolder(const QString& base, const QString& name);

}  // namespace rollavox
