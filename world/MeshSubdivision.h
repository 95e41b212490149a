#pragma once

class Mesh;

// Splits every triangle of a mesh into four at the middles of its edges.
struct MeshSubdivision {
  // Triangle (i0, i1, i2) becomes (i0, m01, m20), (i1, m12, m01), (i2, m20, m12) and
  // (m01, m12, m20); each edge's middle vertex is made once, with the normalised sum of its
  // ends' normals (zero when they cancel out). The mesh keeps one sub-mesh.
  static void Subdivide(Mesh& mesh);
};
