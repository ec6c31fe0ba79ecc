#pragma once
// LoadError: why a scene or prefab file was refused, naming the file and the JSON
// path (a JSON Pointer such as /objects/0/components/1/fields/speed) of the fault.

#include <string>

namespace engine {

struct LoadError {
    std::string file;      // resource-relative file name, e.g. "Prefabs/Faces/abby.json"
    std::string jsonPath;  // empty for a fault of the whole document
    std::string message;

    std::string Text() const {
        return file + ": " + (jsonPath.empty() ? std::string("(document)") : jsonPath) + ": " +
               message;
    }
};

}  // namespace engine
