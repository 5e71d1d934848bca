/*
 * Records the order of a component's lifecycle hooks so that a test can compare it with an
 * expected list. Several probes may share one journal, where their labels tell them apart.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace lf::testing {

// Writes "<label>.<Hook>" to a shared journal for every lifecycle hook it gets.
class Probe : public Behaviour {
  public:
    // The journal is held by reference and must outlive the probe, whose OnDestroy still writes to
    // it.
    Probe(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) { journal_.push_back(label_ + "." + what); }

  private:
    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace lf::testing
