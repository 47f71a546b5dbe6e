#!/usr/bin/env python3
"""Makes the robot's mesh files (data/low/*.obj) and the ground texture (data/ground.ppm).

Every mesh is designed in its shape's frame, where the drawing places it: the drawing fits a
mesh into a box of half-size 1 about its own centre, scales it by the shape's factor and moves
it to the shape's offset. So each mesh is written already centred and fitted; what matters is
its form and its proportions. Run from anywhere: python3 tools/make_robot_data.py
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(os.path.dirname(HERE), "data")


def sgnpow(value, exponent):
    return math.copysign(abs(value) ** exponent, value)


def normalise(v):
    length = math.sqrt(sum(c * c for c in v))
    return [c / length for c in v]


def cross(u, v):
    return [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]


class Mesh:
    def __init__(self):
        self.vertices = []
        self.faces = []  # (group, [indices from 0])

    def add(self, other, group):
        base = len(self.vertices)
        self.vertices += other.vertices
        self.faces += [(group, [i + base for i in f]) for _, f in other.faces]
        return self

    def transformed(self, function):
        mesh = Mesh()
        mesh.vertices = [function(v) for v in self.vertices]
        mesh.faces = list(self.faces)
        return mesh


def blob(semi, exponents=(1.0, 1.0), rings=14, segments=24):
    """A superellipsoid about the origin: exponent 1 is an ellipsoid, smaller is boxier.
    The poles lie on the y axis; each pole is one vertex, so every vertex has a face."""
    e1, e2 = exponents
    a, b, c = semi
    mesh = Mesh()
    mesh.vertices.append([0.0, -b, 0.0])
    for i in range(1, rings):
        theta = -math.pi / 2 + math.pi * i / rings
        for j in range(segments):
            phi = 2 * math.pi * j / segments
            ct, st = math.cos(theta), math.sin(theta)
            mesh.vertices.append([
                a * sgnpow(ct, e1) * sgnpow(math.cos(phi), e2),
                b * sgnpow(st, e1),
                c * sgnpow(ct, e1) * sgnpow(math.sin(phi), e2),
            ])
    mesh.vertices.append([0.0, b, 0.0])
    top = len(mesh.vertices) - 1

    def ring(i, j):
        return 1 + (i - 1) * segments + (j % segments)

    for j in range(segments):
        mesh.faces.append(("", [0, ring(1, j), ring(1, j + 1)]))
        mesh.faces.append(("", [top, ring(rings - 1, j + 1), ring(rings - 1, j)]))
    for i in range(1, rings - 1):
        for j in range(segments):
            # Quadrilaterals: the reader makes two triangles of each.
            mesh.faces.append(("", [ring(i, j), ring(i + 1, j), ring(i + 1, j + 1), ring(i, j + 1)]))
    return mesh


def along(mesh, start, end, side=(0.0, 0.0, 1.0)):
    """Turns a mesh built about the y axis so that its y axis runs from start to end."""
    axis = normalise([e - s for s, e in zip(start, end)])
    ex = normalise(cross(axis, side))
    ez = cross(ex, axis)
    centre = [(s + e) / 2 for s, e in zip(start, end)]
    return mesh.transformed(lambda v: [centre[k] + v[0] * ex[k] + v[1] * axis[k] + v[2] * ez[k]
                                       for k in range(3)])


def moved(mesh, offset):
    return mesh.transformed(lambda v: [v[k] + offset[k] for k in range(3)])


def fitted(mesh):
    """Centres the mesh on its box and scales its largest size to 2, as the drawing fits it."""
    low = [min(v[k] for v in mesh.vertices) for k in range(3)]
    high = [max(v[k] for v in mesh.vertices) for k in range(3)]
    centre = [(l + h) / 2 for l, h in zip(low, high)]
    scale = 2.0 / max(h - l for l, h in zip(low, high))
    return mesh.transformed(lambda v: [(v[k] - centre[k]) * scale for k in range(3)])


def outward(mesh):
    """Turns every face so that its front looks away from the mesh's centre."""
    centre = [sum(v[k] for v in mesh.vertices) / len(mesh.vertices) for k in range(3)]
    faces = []
    for group, face in mesh.faces:
        a, b, c = (mesh.vertices[i] for i in face[:3])
        normal = cross([b[k] - a[k] for k in range(3)], [c[k] - a[k] for k in range(3)])
        middle = [sum(mesh.vertices[i][k] for i in face) / len(face) for k in range(3)]
        if sum(normal[k] * (middle[k] - centre[k]) for k in range(3)) < 0:
            face = list(reversed(face))
        faces.append((group, face))
    mesh.faces = faces
    return mesh


def write_obj(name, mesh, group):
    mesh = outward(fitted(mesh))
    lines = ["# Koru robot model: " + name, "# made by tools/make_robot_data.py", "g " + group]
    lines += ["v %.6f %.6f %.6f" % tuple(v) for v in mesh.vertices]
    lines += ["f " + " ".join(str(i + 1) for i in face) for _, face in mesh.faces]
    with open(os.path.join(DATA, "low", name), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


ROUNDED = (0.7, 0.7)
BOXY = (0.45, 0.45)


def head():
    # Face toward -x; the skull is higher behind the face.
    skull = blob((0.64, 0.40, 0.40), ROUNDED, 16, 28)
    return skull.transformed(lambda v: [v[0], v[1] - 0.06 * (v[0] + 0.64) * max(0.0, -v[1]), v[2]])


def visor():
    # The dark cap over the top of the head that carries the face lamps.
    shell = blob((0.652, 0.41, 0.415), ROUNDED, 16, 28)
    # Below the rim the shell is pressed nearly flat, so no face loses its area.
    return shell.transformed(lambda v: [v[0], v[1] if v[1] > -0.10 else -0.10 + (v[1] + 0.10) * 0.05, v[2]])


def body():
    shell = blob((0.42, 0.46, 1.16), BOXY, 18, 32)
    # Lower towards the rear and a little narrower at the chest.
    return shell.transformed(lambda v: [v[0] * (1.0 - 0.06 * v[2]), v[1] - 0.05 * v[2] * (v[1] > 0), v[2]])


def belly_band():
    return blob((0.44, 0.16, 1.16), BOXY, 10, 32)


def back_lamp(width, depth):
    # A thin bar across the back, bent down to lie on the body's rounded top. In the lamp's
    # frame x runs across the body, y along it and z up.
    bar = blob((width / 2, depth / 2, 0.02), BOXY, 6, 16)
    bar = bar.transformed(lambda v: [v[0], v[2], v[1]])
    return bar.transformed(lambda v: [v[0], v[1], v[2] - 0.5 * v[0] * v[0]])


def limb(start, end, radius, thickness=None, exponents=ROUNDED):
    length = math.dist(start, end) + 2 * radius
    part = blob((radius, length / 2, thickness or radius), exponents, 12, 18)
    return along(part, start, end)


def upper_leg(side):
    # A thigh along +y with a bulge to the outer side (side is +1 or -1 along z).
    thigh = limb([0.05, -0.08, 0.0], [0.05, 0.74, 0.0], 0.18, 0.15)
    return thigh.transformed(lambda v: [v[0], v[1], v[2] + side * 0.04 * math.cos(v[1] * 2.0)])


def ear(side):
    flap = blob((0.17, 0.46, 0.035), ROUNDED, 10, 18)
    return flap.transformed(lambda v: [v[0] - 0.05 * (v[1] + 0.46) ** 2, v[1], v[2] + side * 0.04 * abs(v[1])])


def tail():
    start, end = [0.0, -0.10, 0.0], [0.0, 0.86, -0.36]
    part = limb(start, end, 0.10)
    # Thinner towards the tip.
    axis = normalise([e - s for s, e in zip(start, end)])
    def taper(v):
        t = sum((v[k] - start[k]) * axis[k] for k in range(3))
        centre = [start[k] + t * axis[k] for k in range(3)]
        shrink = 1.0 - 0.45 * max(0.0, min(1.0, t / 1.04))
        return [centre[k] + (v[k] - centre[k]) * shrink for k in range(3)]
    return part.transformed(taper)


def make_meshes():
    os.makedirs(os.path.join(DATA, "low"), exist_ok=True)
    write_obj("head-w.obj", head(), "head")
    write_obj("head-b.obj", visor(), "visor")
    write_obj("mouth-w.obj", blob((0.26, 0.07, 0.17), BOXY, 8, 16)
              .transformed(lambda v: [v[0], v[1] + 0.08 * (v[0] / 0.26), v[2]]), "mouth")
    write_obj("ear-r-w.obj", ear(1), "ear")
    write_obj("ear-l-w.obj", ear(-1), "ear")
    write_obj("neck-b.obj", limb([0.0, 0.22, 0.0], [0.0, 0.80, 0.0], 0.11, 0.13), "neck")
    write_obj("neck02-b.obj", blob((0.20, 0.68, 0.22), ROUNDED, 14, 20), "neck")
    write_obj("body-w.obj", body(), "body")
    write_obj("body-b.obj", belly_band(), "band")
    write_obj("BackLEDF.obj", back_lamp(0.84, 0.10), "lamp")
    write_obj("BackLEDM.obj", back_lamp(0.97, 0.10), "lamp")
    write_obj("BackLEDR.obj", back_lamp(1.28, 0.12), "lamp")
    write_obj("shoulder-w.obj", blob((0.50, 0.36, 0.14), ROUNDED, 12, 24), "shoulder")
    write_obj("leg-f-l-up-w.obj", upper_leg(-1), "thigh")
    write_obj("leg-f-r-up-w.obj", upper_leg(1), "thigh")
    # Lower legs lean forward in their turned frame, ending where the paw sphere sits.
    write_obj("leg-f-low-w.obj", limb([0.05, -0.06, 0], [0.25, 0.54, 0], 0.11, 0.10), "shin")
    write_obj("leg-f-low-b.obj", limb([0.15, -0.02, 0], [0.31, 0.62, 0], 0.07, 0.115), "shin")
    write_obj("leg-b-low-w.obj", limb([0.10, -0.08, 0], [0.20, 0.58, 0], 0.12, 0.10), "shin")
    write_obj("leg-b-low-b.obj", limb([0.13, 0.0, 0], [0.23, 0.66, 0], 0.07, 0.115), "shin")
    write_obj("tail-pan-w.obj", tail(), "tail")
    write_obj("tail-tilt-b.obj", blob((0.15, 0.12, 0.12), ROUNDED, 8, 14), "tail")


def make_ground():
    """512 by 512 floor tiles with grout lines and a little deterministic grain."""
    size, tile = 512, 64
    seed = 12345
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            grain = (seed >> 16) % 17 - 8
            tx, ty = x // tile, y // tile
            if x % tile < 2 or y % tile < 2:
                base = (96, 92, 86)
            elif (tx + ty) % 2:
                base = (176, 168, 150)
            else:
                base = (160, 152, 136)
            pixels += bytes(max(0, min(255, c + grain)) for c in base)
    with open(os.path.join(DATA, "ground.ppm"), "wb") as out:
        out.write(b"P6\n# Tarvik ground\n512 512\n255\n")
        out.write(pixels)


if __name__ == "__main__":
    make_meshes()
    make_ground()
