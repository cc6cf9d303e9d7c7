CREATE FUNCTION function_estoque_auxiliar ( @codfil int )
RETURNS TABLE
AS
RETURN ( SELECT * FROM ESTOQUE )
