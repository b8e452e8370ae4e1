<?xml version="1.0" encoding="utf-8"?>
<!-- Three techniques, the second of which does not compile: creation logs
     one validation error for technique #1 and still succeeds, and the search
     for a valid technique after the first skips it. -->
<Effect creator="Sundermoor sample effects">
  <Parameter name="WorldViewProjection" type="float" rows="4" columns="4" semantic="WORLDVIEWPROJECTION"
             uniform="u_WorldViewProjection"/>
  <Parameter name="Colour" type="float" columns="4" uniform="u_Colour" value="0.2 0.6 1.0 1.0"/>

  <Shader name="PlainVertex" stage="vertex"><![CDATA[#version 450 core
#include "include/SampleTransform.glsl"
in vec4 a_Position;

void main()
{
    gl_Position = TransformToClip(a_Position.xyz);
}
]]></Shader>

  <Shader name="PlainFragment" stage="fragment"><![CDATA[#version 450 core
uniform vec4 u_Colour;
out vec4 o_Colour;

void main()
{
    o_Colour = u_Colour;
}
]]></Shader>

  <!-- Deliberately broken: no entry point and a call to nothing. -->
  <Shader name="BrokenFragment" stage="fragment"><![CDATA[#version 450 core
out vec4 o_Colour;

void Shade()
{
    o_Colour = NotDeclaredAnywhere(1.0);
}
]]></Shader>

  <Technique name="First">
    <Pass name="Only">
      <Program vertex="PlainVertex" fragment="PlainFragment"/>
    </Pass>
  </Technique>
  <Technique name="Broken">
    <Pass name="Only">
      <Program vertex="PlainVertex" fragment="BrokenFragment"/>
    </Pass>
  </Technique>
  <Technique name="Third">
    <Pass name="Only">
      <Program vertex="PlainVertex" fragment="PlainFragment"/>
      <RenderState name="FILLMODE" value="2"/>
    </Pass>
  </Technique>
</Effect>
