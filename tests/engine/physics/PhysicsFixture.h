#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Rigidbody.h"

// A peer of its own for each test, stepped at the engine's fixed step.
class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() { Physics::DefineStandardLayers(); }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(0.02f);
  }

  static Object* StaticBox(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
    Object* o = Object::Create(name);
    o->layer = layer;
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }

  static Rigidbody* BodyBox(const std::string& name, Vector3 position, Vector3 size, float mass = 1.f, int layer = 0) {
    Object* o = StaticBox(name, position, size, layer);
    Rigidbody* body = o->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
  }

  // The terrain's grid: (cells + 1)² vertices row by row, vertex (column, row) at
  // (cells / 2 - column, height, cells / 2 - row) with uv (column / cells, row / cells), two
  // triangles a cell.
  static PhysicsMesh Grid(int cells, const std::function<float(int column, int row)>& height) {
    PhysicsMesh mesh;
    for (int row = 0; row <= cells; ++row)
      for (int column = 0; column <= cells; ++column) {
        mesh.vertices.push_back({float(cells / 2 - column), height(column, row), float(cells / 2 - row)});
        mesh.uv.push_back({float(column) / cells, float(row) / cells});
      }
    for (int row = 0; row < cells; ++row)
      for (int column = 0; column < cells; ++column) {
        const int v = row * (cells + 1) + column;
        mesh.triangles.insert(mesh.triangles.end(), {v, v + cells + 1, v + 1, v + 1, v + cells + 1, v + cells + 2});
      }
    return mesh;
  }

  // A 40 m floor whose top is at y = 0.
  static Object* Floor(int layer = 0) { return StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40}, layer); }

  Engine engine{[] {
    EngineOptions options;
    options.randomSeedFromClock = false;
    return options;
  }()};
};
