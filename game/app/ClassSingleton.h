#pragma once

// Base of the plain-object managers: the instance is made with the parameterless constructor on first
// access and lives until the process ends.
template <typename T> class ClassSingleton {
public:
    static T& Instance() {
        if (!instance)
            instance = new T(); // intentionally never released: managers live for the whole process
        return *instance;
    }

protected:
    ClassSingleton() = default;

private:
    static inline T* instance = nullptr;
};
