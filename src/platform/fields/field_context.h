#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/response_curve.h"

class GameObject;
class MaterialTable;

// A reference written in scene data, to be bound once the objects it may name
// exist (after the whole scene or template is built).
struct ReferenceRequest {
    // An object path as written ("Track/Gate1", "./Light", "../Frame"), or a
    // template name when `isTemplate`.
    std::string path;
    bool isTemplate = false;
    // Where inside the field the reference sits ("[2]"); the context fills it.
    std::string location;
    // Stores the found object (or its component) into the value being
    // decoded; false with `error` filled when it does not fit (no component
    // of the wanted type there). The value must stay where it is until the
    // request is bound.
    std::function<bool(GameObject& target, std::string& error)> bind;
};

// What a field decoder is given besides the value: the place inside the
// field it is at (for messages), somewhere to hand references to and the
// named materials it may use. The scene loader resolves references after
// the build; an inspector would resolve them at once.
class FieldContext {
public:
    virtual ~FieldContext() = default;

    // Marks one step into a list element ("[2]") or record field (".time")
    // for as long as it lives.
    class Step {
    public:
        Step(FieldContext& context, std::string part) : m_context(context) {
            m_context.m_steps.push_back(std::move(part));
        }
        ~Step() { m_context.m_steps.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        FieldContext& m_context;
    };

    // The steps taken so far, joined ("[2].time").
    std::string location() const;

    // Records why the value does not fit, at the current location, and
    // returns false so decoders can `return context.fail(...)`. The first
    // failure is kept.
    bool fail(std::string what);
    bool hasFailed() const { return m_hasFailed; }
    const std::string& failure() const { return m_failure; }
    const std::string& failureLocation() const { return m_failureLocation; }
    // Forgets the steps and any failure (between two fields).
    void reset();

    // Takes a reference to bind later. False (with a failure recorded) when
    // this context accepts no references.
    virtual bool requestReference(ReferenceRequest request) = 0;

    // The named materials a field may refer to (a scene file's "materials");
    // null when this context has none, so every name is unknown.
    virtual const MaterialTable* materials() const { return nullptr; }

    // The curve of these keys (as written, before sorting). A context that
    // builds many objects may hand out one curve for keys equal bit for bit:
    // a curve is immutable, so no holder can tell, and the holders then share
    // what the curve keeps (its inversion table). By default a new curve.
    virtual CurveRef curveOf(std::vector<CurveKey> keys) {
        return std::make_shared<const ResponseCurve>(std::move(keys));
    }

private:
    std::vector<std::string> m_steps;
    std::string m_failure;
    std::string m_failureLocation;
    bool m_hasFailed = false;
};
